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

// How many lines of a .TXT log give a calendar date under each date order.
struct DateOrderSurvey {
    std::size_t lines = 0;
    // Indexed by DateOrder.
    std::array<std::size_t, 4> datedLines{};
    // The orders under which the most lines give a date, in the order of
    // DateOrder; more than one is a tie that the log cannot settle.
    std::vector<DateOrder> best;
    std::size_t bestDatedLines = 0;
};

// What path names when it can be read only once: "a pipe", "a socket" or
// "a device", for a message; nothing for a regular file, a folder or a
// path that names nothing. What was read from it once is gone, so a survey
// would leave nothing for the run.
std::optional<std::string_view> ReadsOnlyOnce(const std::string& path);

// Reads the .TXT log source once from its start, line by line as the
// conversion reads it, and counts the lines whose date column is a real
// calendar date under each order; then puts it back at its start, so that
// the run converts the very bytes surveyed, whatever took the log's path
// since. Raises ConversionError when the file cannot be read.
DateOrderSurvey SurveyDateOrders(SystemFile& source);

}  // namespace kestrane
