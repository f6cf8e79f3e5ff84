#pragma once

// A second, deliberately plain reading of the date, time and mode rules,
// written with regular expressions, that the fuzzers compare with the
// readers' output.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::fuzz {

// "MMDD" from a month and a day group, or empty when they are no date.
std::optional<std::string> ModelMonthDay(std::string_view month, std::string_view day);

// The TIME_ON value of a log's time.
std::string ModelTimeOn(std::string_view time);

// The MODE value of a .DAT mode field, already trimmed.
std::string ModelFixedMode(std::string_view mode);

}  // namespace kestrane::fuzz
