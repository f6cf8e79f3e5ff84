#pragma once

#include <string_view>
#include <vector>

#include "CountryCsv.h"

namespace kestrane::countryfile {

enum class CountryFileForm { Csv, Text };

// Tells the two forms apart by content, not by the file name: the first
// line of the text form is an entity header, which ends with a colon; a
// CSV line ends with the ";" of its prefix list.
CountryFileForm DetectCountryFileForm(std::string_view text);

// The entities of a country file in either form.
std::vector<CountryEntity> ParseCountryFile(std::string_view text);

}  // namespace kestrane::countryfile
