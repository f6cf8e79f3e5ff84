#include "CallSign.h"

#include <algorithm>

#include "ByteText.h"

namespace kestrane {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool IsContinuation(char c) { return (Byte(c) & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of text, or 0:
// no overlong form, no surrogate, nothing above U+10FFFF (the Unicode
// standard's table of well-formed byte sequences, which the C library's
// decoder follows).
std::size_t Utf8SequenceLength(std::string_view text) {
    const unsigned char lead = Byte(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the byte after the lead
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (length == 0 || text.size() < length) return 0;
    if (Byte(text[1]) < low || Byte(text[1]) > high) return 0;
    if (!std::all_of(text.begin() + 2, text.begin() + static_cast<std::ptrdiff_t>(length), IsContinuation)) return 0;
    return length;
}

bool IsUtf8WithNonAscii(std::string_view text) {
    bool nonAscii = false;
    while (!text.empty()) {
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) return false;
        nonAscii = nonAscii || length > 1;
        text.remove_prefix(length);
    }
    return nonAscii;
}

std::string Windows1252Zeros(std::string_view call) {
    std::string text(call);
    std::ranges::replace_if(text, [](char c) { return Byte(c) == 0xD8 || Byte(c) == 0xF8; }, '0');
    return text;
}

std::string Utf8Zeros(std::string_view call) {
    std::string text;
    text.reserve(call.size());
    for (std::size_t i = 0; i < call.size(); ++i) {
        const bool slashedO = Byte(call[i]) == 0xC3 && i + 1 < call.size() &&
                              (Byte(call[i + 1]) == 0x98 || Byte(call[i + 1]) == 0xB8);
        text.push_back(slashedO ? '0' : call[i]);
        if (slashedO) ++i;
    }
    return text;
}

bool IsCallSignByte(char c) { return IsDigit(c) || c == '/' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string_view CallWithDigitZeros(std::string_view call, bool windows1252Only, std::string& rewritten) {
    // Nearly every call is plain ASCII and has no slashed zero to read.
    if (std::ranges::all_of(call, [](char c) { return Byte(c) < 0x80; })) return call;
    rewritten = !windows1252Only && IsUtf8WithNonAscii(call) ? Utf8Zeros(call) : Windows1252Zeros(call);
    return rewritten;
}

bool HasOnlyCallSignCharacters(std::string_view call) { return std::ranges::all_of(call, IsCallSignByte); }

}  // namespace kestrane
