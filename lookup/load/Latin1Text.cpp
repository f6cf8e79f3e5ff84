#include "Latin1Text.h"

#include <cstddef>
#include <cstdint>

namespace kestrane::lookup {
namespace {

// Length of the sequence that starts with this byte, or 0 for a byte that
// cannot start one.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one well-formed sequence; nullopt-like 0xFFFFFFFF when it is not.
std::uint32_t DecodeSequence(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::uint32_t code = bytes.size() == 1 ? lead : lead & (0x7F >> bytes.size());
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(c)) return 0xFFFFFFFF;
        code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[bytes.size()] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFFFFFF;
    return code;
}

}  // namespace

std::string Latin1FromUtf8(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[pos]));
        if (length == 0 || pos + length > utf8.size()) {
            latin1 += '?';
            ++pos;
            continue;
        }
        const std::uint32_t code = DecodeSequence(utf8.substr(pos, length));
        if (code == 0xFFFFFFFF) {
            latin1 += '?';
            ++pos;  // resynchronise on the next byte
            continue;
        }
        latin1 += code <= 0xFF ? static_cast<char>(code) : '?';
        pos += length;
    }
    return latin1;
}

}  // namespace kestrane::lookup
