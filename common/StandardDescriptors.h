#pragma once

namespace kestrane {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed. The
// system hands out the lowest free descriptor, so without this the first
// file a program opens would become its standard input or output: a lookup
// database read as calls, a problem file that the closing report is
// written into. Call it first thing in main, before anything is opened.
// True when standard output was one of them: a result meant for it has
// nowhere to go.
bool FillClosedStandardDescriptors() noexcept;

}  // namespace kestrane
