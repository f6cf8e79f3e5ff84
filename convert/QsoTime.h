#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// The ADIF time ("HHMM", "HHMMSS", or empty for an unknown time) from the
// time a log holds; nothing when the text is no time of day. Logs and the
// spreadsheets that edit them drop leading zeros ("905"), write separators
// ("14:32", "9.05", "9:05:10") or mark UTC ("1200Z"), while importers read
// only HHMM or HHMMSS and refuse the whole contact for anything else. So the
// value is trimmed (bytes 0-32), one trailing Z or z goes and the rest is
// trimmed again; H:MM, HH:MM, H:MM:SS and HH:MM:SS, with ":" or "." as the
// one separator, lose their separators with the hours padded to two digits;
// 1 to 3 digits are padded to four ("905" -> "0905"). What results must be
// empty or a real time: hours 00-23, minutes and seconds 00-59.
std::optional<std::string> AdifTimeValue(std::string_view sourceTime);

}  // namespace kestrane
