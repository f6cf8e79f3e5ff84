#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RunChoices.h"

namespace kestrane {

// Reads a two-character year group as a whole number: optional leading
// spaces, an optional sign, at least one digit and nothing else ("05", " 7",
// "+5", "-5"); a NUL byte ends the text ("5\0" is 5). Empty when the group
// is not a whole number ("  ", "- ", "+-", "1a", "\t1").
std::optional<int> ParseYearGroup(std::string_view group);

// The year of a two-digit year group: 40 and above are 19xx, below 40 are
// 20xx (99 -> 1999, 7 -> 2007).
int FourDigitYear(int yearGroup);

// The ADIF date "YYYYMMDD" from a log's three 2-byte groups: the year group
// as ParseYearGroup reads it (40-99 are 19xx); in the month and day groups a
// leading blank or NUL before a digit stands for a zero (" 8" -> "08"), as
// logs that pad with blanks write them, and the month must be 01-12 and the
// day must exist in that month of that year (no 29 February 1999, no
// 31 April): importers drop the date, or the whole contact, of a day that
// never was. Empty when the groups are no such date, so that a wrong date
// order or a damaged record is reported instead of written.
std::optional<std::string> QsoDateFromGroups(std::string_view year, std::string_view month, std::string_view day);

// The QSO date of a .TXT line: column 0 must be exactly 8 bytes, three
// two-byte groups at positions 1-2, 4-5 and 7-8 in the chosen order (the
// separators are not read). The value is the four-digit year, then the
// month and day as QsoDateFromGroups reads them. Empty when the column is not
// 8 bytes, its year group is not a whole number or month and day are no date.
std::optional<std::string> QsoDateOfTextColumn(std::string_view column, DateOrder order);

}  // namespace kestrane
