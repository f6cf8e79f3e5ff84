#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RunChoices.h"

namespace kestrane {

// The QSO date of a .TXT line: column 0 must be exactly 8 bytes, three
// two-byte groups at positions 1-2, 4-5 and 7-8 in the chosen order (the
// separators are not read). The value is the four-digit year, then the
// month and day groups as they stand. Empty when the column is not 8 bytes
// or its year group is not a whole number.
std::optional<std::string> QsoDateValue(std::string_view column, DateOrder order);

}  // namespace kestrane
