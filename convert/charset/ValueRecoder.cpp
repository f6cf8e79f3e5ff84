#include "ValueRecoder.h"

#include <algorithm>

#include "AsciiFolding.h"

namespace kestrane {
namespace {

bool IsPrintableAscii(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char byte) { return byte >= 0x20 && byte <= 0x7E; });
}

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

char ContinuationByte(char32_t c, int shift) { return static_cast<char>(0x80 | ((c >> shift) & 0x3F)); }

// Appends the UTF-8 bytes of one code point. A code point that Unicode
// does not allow (a surrogate, above U+10FFFF) is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t c) {
    if (!IsScalarValue(c)) c = U'\uFFFD';
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    // A lead byte that says how many continuation bytes follow, six bits each.
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    constexpr unsigned char kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};
    out.push_back(static_cast<char>(kLeadBits[continuations] | (c >> (6 * continuations))));
    for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6) out.push_back(ContinuationByte(c, shift));
}

}  // namespace

ValueRecoder::ValueRecoder(OutputCharset charset, SourceEncoding encoding)
    : charset_(charset), decoder_(encoding) {}

void ValueRecoder::AppendRecoded(std::string& out, std::string_view value) {
    // Nearly every value is plain ASCII already and stays as it is.
    if (charset_ == OutputCharset::Utf8 ? !HoldsNonAscii(value) : IsPrintableAscii(value)) {
        out.append(value);
        return;
    }
    const std::u32string& text = decoder_.Decode(value);
    for (const char32_t c : text) {
        if (charset_ == OutputCharset::Ascii) {
            AppendAsciiFolded(out, c);
        } else {
            AppendUtf8(out, c);
        }
    }
}

}  // namespace kestrane
