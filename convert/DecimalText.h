#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace kestrane {

// Decimal numbers kept as the digits a log wrote them with. Frequencies and
// powers are compared and rescaled here without floating point: a double
// cannot hold 14.025 or a band edge such as 54.000001 exactly, and a value
// must never change in a digit the log did not ask to change. Every
// function takes time linear in the length of its text, however long.

// True for a plain decimal: one or more digits, then optionally a point and
// one or more digits ("14", "14.025", "0014.0250"; not "", ".5", "14.",
// "1.2.3", "-1", "1e3", " 14").
bool IsPlainDecimal(std::string_view text);

// The text with a decimal comma made a point: logs kept with European
// number settings write "14,025", which importers read as 14 or refuse. Only
// digits, one comma and digits change ("14,025" -> "14.025"); every other
// text is returned as it is ("14,0,25", "1,", "a,5", "14.025").
std::string WithDecimalPoint(std::string_view text);

// The order of two plain decimals by value: leading zeros before the point
// and trailing zeros of the fraction do not count ("014.50" == "14.5",
// "9.99" < "10", "54" < "54.000001"). Both must be plain decimals.
std::strong_ordering CompareDecimals(std::string_view a, std::string_view b);

// The plain decimal times ten to the power places (negative: divided), in
// its shortest form: no leading zeros but the one before a point, no
// trailing zeros after a point, and no point without a fraction
// ("14025", -3 -> "14.025"; "7000", -3 -> "7"; "1830.5", -3 -> "1.8305";
// "5", -3 -> "0.005"; "1.5", 3 -> "1500"; "0.25", 3 -> "250";
// "0", 3 -> "0"). decimal must be a plain decimal.
std::string ShiftedDecimal(std::string_view decimal, int places);

}  // namespace kestrane
