#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The ADIF text form: a field is "<TAG:" + byte length + ">" + value, values
// are written byte for byte, and a record ends with "<EOR>" CR LF.
inline constexpr std::string_view kRecordEnd = "<EOR>\r\n";

// Appends one field. tagOpening is the tag up to and including the colon,
// e.g. "<CALL:", in the letter case the reader writes it.
void AppendField(std::string& record, std::string_view tagOpening, std::string_view value);

// The two header lines; version is "1.0" for .DAT runs and "2.0" for .TXT runs.
std::string AdifHeader(std::string_view version, std::string_view supportAddress);

}  // namespace kestrane
