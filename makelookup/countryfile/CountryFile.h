#pragma once

// Reads the country file, in either of its two forms, into its entities.
//
// The CSV form: one entity per line, ten comma-separated fields:
//   primary prefix, name, DXCC number, continent, CQ zone, ITU zone,
//   latitude, longitude, UTC offset, prefix list
// The prefix list holds blank-separated prefixes and exact calls ("=" in
// front) and ends with ";". A primary prefix that starts with "*" marks an
// entity that only part of another DXCC entity forms (it carries the other
// entity's number).
//
// The classic text form: each entity is a header line of eight
// colon-terminated fields:
//   name: CQ zone: ITU zone: continent: latitude: longitude: UTC offset: primary prefix:
// followed by its prefix list, which may run over several lines: prefixes
// and exact calls ("=" in front) separated by commas, ended by ";". The
// text form carries no DXCC number; the number and the name come from the
// table of known entities (dxcc-numbers.tsv) so that the text form builds
// the same tables as the CSV form.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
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

// A country file that cannot be turned into a lookup database. The message
// names the line where that is known.
class CountryFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    CountryFileError(std::size_t line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message) {}
};

// Throws CountryFileError naming the line when a line is not a valid
// entity, which includes a line cut short: too few fields, or a prefix list
// without its ";". Blank lines are skipped.
std::vector<CountryEntity> ParseCountryCsv(std::string_view text);

// Throws CountryFileError naming the line when an entity is malformed or
// cut short (a header of fewer than eight fields on its line, a prefix list
// that never ends or runs into the next header), or its primary prefix is
// not a known entity.
std::vector<CountryEntity> ParseCountryDat(std::string_view text);

enum class CountryFileForm { Csv, Text };

// Tells the two forms apart by content, not by the file name: the first
// line of the text form is an entity header, which ends with a colon; a
// CSV line ends with the ";" of its prefix list.
CountryFileForm DetectCountryFileForm(std::string_view text);

// The entities of a country file in either form.
std::vector<CountryEntity> ParseCountryFile(std::string_view text);

}  // namespace kestrane::countryfile
