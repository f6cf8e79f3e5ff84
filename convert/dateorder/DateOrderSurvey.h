#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RunChoices.h"
#include "SystemFile.h"

namespace kestrane {

// What a .TXT log's dates say about each date order. A log is kept in time
// order, so under the right order its dates are days of the calendar, none
// after today, and a contact's date is rarely before the one above it.
struct DateOrderEvidence {
    // Lines whose date column is a calendar date up to today.
    std::size_t datedLines = 0;
    // Steps from one such line to the next, and those that go forward in
    // time or stay on the day.
    std::size_t steps = 0;
    std::size_t forwardSteps = 0;

    // Every dated line counts for the order, every step back against it.
    std::ptrdiff_t Score() const {
        return static_cast<std::ptrdiff_t>(datedLines) - static_cast<std::ptrdiff_t>(steps - forwardSteps);
    }
};

struct DateOrderSurvey {
    std::size_t lines = 0;
    // Indexed by DateOrder.
    std::array<DateOrderEvidence, 4> evidence{};
    // The order the evidence picks: the one with the best score. Several,
    // in the order of DateOrder, when the log cannot settle it: when they
    // share the best score, or when the runner-up has as many dated lines
    // as the best and fewer than three steps in four go forward under the
    // best (time order alone decides then, and only when it is clear). Of
    // two orders left so, YYDDMM, which no locale writes, gives way.
    std::vector<DateOrder> best;
};

// What path names when it can be read only once: "a pipe", "a socket" or
// "a device", for a message; nothing for a regular file, a folder or a
// path that names nothing. What was read from it once is gone, so a survey
// would leave nothing for the run.
std::optional<std::string_view> ReadsOnlyOnce(const std::string& path);

// Reads the .TXT log source once from its start, line by line as the
// conversion reads it, and weighs its dates under each order, today being
// the day YYYYMMDD; then puts it back at its start, so that
// the run converts the very bytes surveyed, whatever took the log's path
// since. Raises ConversionError when the file cannot be read.
DateOrderSurvey SurveyDateOrders(SystemFile& source, std::string_view today);

}  // namespace kestrane
