#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// The month and day of a contact's date as ADIF writes them, "MMDD", from
// two 2-byte groups of a log. A leading blank or NUL before a digit stands
// for a zero (" 8" -> "08"), as logs that pad with blanks write them. Then
// the month must be 01-12 and the day 01-31; empty when the groups are not
// such a date, so that a wrong date order or a damaged record is reported
// instead of written as an impossible date.
std::optional<std::string> MonthDayValue(std::string_view month, std::string_view day);

// Gregorian calendar: February has 29 days in leap years only.
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// The ADIF date "YYYYMMDD" from a log's three 2-byte groups: the year group
// as ParseYearGroup reads it (40-99 are 19xx), month and day as above, and
// the day must exist in that month of that year (no 29 February 1999, no
// 31 April): importers drop the date, or the whole contact, of a day that
// never was. Empty when the groups are no such date.
std::optional<std::string> QsoDateFromGroups(std::string_view year, std::string_view month, std::string_view day);

}  // namespace kestrane
