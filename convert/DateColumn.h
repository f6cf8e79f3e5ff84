#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RunChoices.h"

namespace kestrane {

// The QSO date of a .TXT line: column 0 must be exactly 8 bytes, three
// two-byte groups at positions 1-2, 4-5 and 7-8 in the chosen order (the
// separators are not read). The value is the four-digit year, then the
// month and day as QsoDateFromGroups reads them. Empty when the column is not
// 8 bytes, its year group is not a whole number or month and day are no date.
std::optional<std::string> QsoDateOfTextColumn(std::string_view column, DateOrder order);

}  // namespace kestrane
