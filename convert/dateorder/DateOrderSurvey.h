#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "RunChoices.h"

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

// True when path names a pipe, a socket or a device: what was read from it
// once is gone, so a survey would leave nothing for the run.
bool ReadsOnlyOnce(const std::string& path);

// Reads the .TXT log at path once, line by line as the conversion reads it,
// and counts the lines whose date column is a real calendar date under each
// order. Raises ConversionError when the file cannot be read; a pipe is
// refused without waiting for a writer.
DateOrderSurvey SurveyDateOrders(const std::string& path);

}  // namespace kestrane
