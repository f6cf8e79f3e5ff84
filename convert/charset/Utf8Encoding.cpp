/*
 * Picks the number of bytes from the size of the code point, then cuts its bits into a lead byte
 * and continuation bytes of six bits each, highest bits first.
 */
#include "Utf8Encoding.h"

namespace kestrane {
namespace {

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

char ContinuationByte(char32_t c, int shift) { return static_cast<char>(0x80 | ((c >> shift) & 0x3F)); }

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (!IsScalarValue(c)) c = U'\uFFFD';
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(ContinuationByte(c, 0));
    } else if (c < 0x10000) {
        // U+20AC gives E2 here, then 82 and AC from its two lower groups of six bits.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(ContinuationByte(c, 6));
        out.push_back(ContinuationByte(c, 0));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(ContinuationByte(c, 12));
        out.push_back(ContinuationByte(c, 6));
        out.push_back(ContinuationByte(c, 0));
    }
}

}  // namespace kestrane
