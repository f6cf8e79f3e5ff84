#pragma once

namespace kestrane {

// Which of the standard descriptors were closed when the program started.
struct ClosedStandardDescriptors {
    bool input = false;
    bool output = false;
    bool error = false;
};

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. The
// system hands out the lowest free descriptor, so without this the first
// file a program opens would become its standard input or output: a lookup
// database read as calls, a problem file that the closing report is
// written into. Call it first thing in main, before anything is opened.
ClosedStandardDescriptors FillClosedStandardDescriptors() noexcept;

}  // namespace kestrane
