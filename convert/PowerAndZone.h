#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The TX_PWR value, a plain number of watts, of a logged power. ADIF readers
// take TX_PWR as a number and refuse a unit, which old logs often hold. So a
// number (digits with at most one decimal point or comma between digits, a
// comma becoming a point), then optionally blanks (bytes 0 to 32), then a
// unit in any letter case, gives:
// - with W, or no unit, the number ("100W", "100 w", "100" -> "100";
//   "2,5W" -> "2.5"; "0100W" -> "0100");
// - with KW or K, the number times 1000 in its shortest form ("1.5KW" ->
//   "1500", "1k" -> "1000", "0,25 kW" -> "250", "1.2345kW" -> "1234.5").
// Every other value is written as logged: "QRP", "W", "5WATTS", "1.5MW",
// "-5W", ".5W", "100 W W". The value must already be trimmed of bytes 0
// to 32.
//
// A value written as it stands, as nearly every power is ("100"), comes back
// as loggedPower itself; any other is written into rewritten and a view of
// it comes back.
std::string_view AdifPower(std::string_view loggedPower, std::string& rewritten);

// The same, as a text of its own.
inline std::string AdifPower(std::string_view loggedPower) {
    std::string rewritten;
    return std::string(AdifPower(loggedPower, rewritten));
}

// The CQZ value of a logged CQ zone. ADIF readers refuse a contact whose
// zone is no whole number, while old logs leave text there ("ab", "?"), so
// the value trimmed of bytes 0 to 32 is kept when it is digits only ("5",
// " 05 " -> "05") and written empty otherwise ("ab", "5a", "-5", "5.0",
// "" -> ""). The value is a view of loggedZone.
std::string_view AdifCqZone(std::string_view loggedZone);

}  // namespace kestrane
