#pragma once

// A second, deliberately plain reading of the date and time rules, written
// with regular expressions and the standard calendar, that the fuzzers
// compare with the readers' output.
#include <optional>
#include <string>
#include <string_view>

namespace kestrane::fuzz {

// "YYYYMMDD" from a log's year, month and day groups (two bytes each), or
// empty when they are no day of the calendar.
std::optional<std::string> ModelQsoDate(std::string_view year, std::string_view month, std::string_view day);

// The TIME_ON value of a log's time: empty text for an unknown time, HHMM or
// HHMMSS; no value when the time is none of these and the record is rejected.
std::optional<std::string> ModelTimeOn(std::string_view time);

// The TIME_OFF value of a log's time-off column: its time as TIME_ON reads
// it, or the column unchanged when that is no time.
std::string ModelTimeOff(std::string_view column);

}  // namespace kestrane::fuzz
