#pragma once

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "ByteBuffer.h"

namespace kestrane {

// The ADIF text form: a field is "<TAG:" + byte length + ">" + value, values
// are written byte for byte, and a record ends with "<EOR>" CR LF.
inline constexpr std::string_view kRecordEnd = "<EOR>\r\n";

// Appends one field. tagOpening is the tag up to and including the colon,
// e.g. "<CALL:", in the letter case the reader writes it. Inline, with one
// growth of the record for the whole field: it runs some twenty times for
// every record.
inline void AppendField(ByteBuffer& record, std::string_view tagOpening, std::string_view value) {
    char digits[24];
    const std::size_t digitCount =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value.size()).ptr - digits);
    char* out = record.Extend(tagOpening.size() + digitCount + 1 + value.size());
    std::memcpy(out, tagOpening.data(), tagOpening.size());
    out += tagOpening.size();
    std::memcpy(out, digits, digitCount);
    out += digitCount;
    *out++ = '>';
    if (!value.empty()) std::memcpy(out, value.data(), value.size());
}

// The two header lines; version is "1.0" for .DAT runs and "2.0" for .TXT runs.
std::string AdifHeader(std::string_view version, std::string_view supportAddress);

}  // namespace kestrane
