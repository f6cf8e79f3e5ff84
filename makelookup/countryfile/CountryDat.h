#pragma once

// Reads the country file in its classic text form. Each entity is a header
// line of eight colon-terminated fields:
//   name: CQ zone: ITU zone: continent: latitude: longitude: UTC offset: primary prefix:
// followed by its prefix list, which may run over several lines: prefixes
// and exact calls ("=" in front) separated by commas, ended by ";". The
// text form carries no DXCC number; the number and the name come from the
// table of known entities (DxccNumbers.h) so that the text form builds the
// same tables as the CSV form.

#include <string_view>
#include <vector>

#include "CountryCsv.h"

namespace kestrane::countryfile {

// Throws CountryFileError naming the line when an entity is malformed or
// cut short (a header of fewer than eight fields on its line, a prefix list
// that never ends or runs into the next header), or its primary prefix is
// not a known entity.
std::vector<CountryEntity> ParseCountryDat(std::string_view text);

}  // namespace kestrane::countryfile
