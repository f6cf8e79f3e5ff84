#pragma once

// Reads the country file in its CSV form: one entity per line, ten
// comma-separated fields:
//   primary prefix, name, DXCC number, continent, CQ zone, ITU zone,
//   latitude, longitude, UTC offset, prefix list
// The prefix list holds blank-separated prefixes and exact calls ("=" in
// front) and ends with ";". A primary prefix that starts with "*" marks an
// entity that only part of another DXCC entity forms (it carries the other
// entity's number).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::countryfile {

struct CountryEntity {
    std::string primaryPrefix;
    std::string name;
    std::int32_t dxcc = 0;
    std::vector<std::string> prefixTokens;  // as written, overrides included
    std::size_t line = 0;                   // 1-based, for messages
};

// Throws CountryFileError naming the line when a line is not a valid
// entity, which includes a line cut short: too few fields, or a prefix list
// without its ";". Blank lines are skipped.
std::vector<CountryEntity> ParseCountryCsv(std::string_view text);

}  // namespace kestrane::countryfile
