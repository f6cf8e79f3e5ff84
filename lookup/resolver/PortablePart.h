#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// Which side of a call's first slash names the country, upper-cased, or
// empty when no side can be chosen.
//
// A side is special when it is QRP, QRPP, LGT or LH, and the side after the
// slash also when it is a single character (/P, /M, /7). A single character
// before the slash is a one-letter country prefix (F/DL1ABC is in France).
// With unequal lengths the shorter side wins unless it is special; with
// equal lengths a special first side gives the second, a special second
// side the first, and two plain sides give nothing.
std::string ChoosePortablePart(std::string_view text);

// True for a maritime or aeronautical mobile call (…/MM, …/AM): such a
// station is in no DXCC entity.
bool IsMaritimeOrAeronauticalMobile(std::string_view text);

}  // namespace kestrane
