#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The ADIF time of a contact from the time a log holds. Logs and the
// spreadsheets that edit them drop leading zeros ("905") or write colons
// ("14:32"), and importers read only HHMM or HHMMSS; so the value is
// trimmed, 1 to 3 digits are padded to four ("905" -> "0905"), H:MM, HH:MM
// and HH:MM:SS lose their colons with the hours padded to two digits
// ("9:05" -> "0905"), and anything else is kept as it stands (the field's
// length is always measured, never assumed).
std::string TimeOnValue(std::string_view sourceTime);

}  // namespace kestrane
