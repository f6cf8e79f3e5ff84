#pragma once

// The moment a contact was made, in UTC, to the minute, as the number whose
// digits are YYYYMMDDHHMM: 10 October 2010, 04:00 UTC is 201010100400.
// Moments compare as numbers do.
//
//   QsoMomentOf("20101010", "0400")   -> 201010100400
//   QsoMomentOf("20101010", "035959") -> 201010100359   (seconds dropped)
//   QsoMomentOf("20101010", "")       -> 201010100000   (no time: 00:00)
//   QsoMomentOf("2010101", "0400")    -> nothing        (not 8 digits)
//   QsoMomentOf("20100230", "")       -> nothing        (no such day)
//   QsoMomentOf("20101010", "2400")   -> nothing        (no time of day)
//
// kToday, later than every moment, asks for the world as it is today.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace kestrane {

using QsoMoment = std::uint64_t;

inline constexpr QsoMoment kToday = std::numeric_limits<QsoMoment>::max();

// The moment of a date YYYYMMDD and a time HHMM, HHMMSS or empty; nothing
// when the date is no day of the calendar or the time no time of day.
std::optional<QsoMoment> QsoMomentOf(std::string_view date, std::string_view time);

}  // namespace kestrane
