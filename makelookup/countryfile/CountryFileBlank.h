#pragma once

namespace kestrane::countryfile {

// The blanks of a country file in either form, around its fields and
// between its prefixes.
inline bool IsCountryFileBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace kestrane::countryfile
