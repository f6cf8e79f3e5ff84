#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "ByteBuffer.h"

namespace kestrane {

// The ADIF text form: a field is "<TAG:" + byte length + ">" + value, values
// are written byte for byte, and a record ends with "<EOR>" CR LF.
inline constexpr std::string_view kRecordEnd = "<EOR>\r\n";

// Appends one field. tagOpening is the tag up to and including the colon,
// e.g. "<CALL:", in the letter case the reader writes it. Always inline,
// with one growth of the record for the whole field: it runs some twenty
// times for every record.
[[gnu::always_inline]] inline void AppendField(ByteBuffer& record, std::string_view tagOpening,
                                               std::string_view value) {
    std::size_t digitCount = 1;
    for (std::size_t rest = value.size(); rest >= 10; rest /= 10) ++digitCount;
    char* out = record.Extend(tagOpening.size() + digitCount + 1 + value.size());
    CopyBytes(out, tagOpening.data(), tagOpening.size());
    out += tagOpening.size();
    // Nearly every value is shorter than ten bytes: one digit.
    if (digitCount == 1) {
        *out = static_cast<char>('0' + value.size());
    } else {
        std::to_chars(out, out + digitCount, value.size());
    }
    out += digitCount;
    *out++ = '>';
    CopyBytes(out, value.data(), value.size());
}

// The two header lines; version is "1.0" for .DAT runs and "2.0" for .TXT runs.
inline std::string AdifHeader(std::string_view version, std::string_view supportAddress) {
    return "ADIF conversion by Varnhold <ADIF_VER:3>" + std::string(version) + "\r\nFor support: " +
           std::string(supportAddress) + "<EOH>\r\n";
}

}  // namespace kestrane
