#include "ValueRecoder.h"

#include <algorithm>
#include <array>


namespace kestrane {
namespace {

constexpr std::string_view kUnknown = "?";

// U+00C0 to U+017F: the letters of Latin-1 and Latin Extended-A, in code
// point order, sixteen to a line. Empty entries (U+00D7 x, U+00F7 ÷) are
// no letters.
constexpr char32_t kTableStart = 0xC0;
constexpr std::array<std::string_view, 0x180 - 0xC0> kLatinLetters = {
    "A", "A", "A", "A", "A",  "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",   // U+00C0
    "D", "N", "O", "O", "O",  "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss", // U+00D0
    "a", "a", "a", "a", "a",  "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "d", "n", "o", "o", "o",  "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
    "A", "a", "A", "a", "A",  "a", "C",  "c", "C", "c", "C", "c", "C", "c", "D", "d",   // U+0100
    "D", "d", "E", "e", "E",  "e", "E",  "e", "E", "e", "E", "e", "G", "g", "G", "g",   // U+0110
    "G", "g", "G", "g", "H",  "h", "H",  "h", "I", "i", "I", "i", "I", "i", "I", "i",   // U+0120
    "I", "i", "IJ", "ij", "J", "j", "K", "k", "k", "L", "l", "L", "l", "L", "l", "L",   // U+0130
    "l", "L", "l", "N", "n",  "N", "n",  "N", "n", "n", "N", "n", "O", "o", "O", "o",   // U+0140
    "O", "o", "OE", "oe", "R", "r", "R", "r", "R", "r", "S", "s", "S", "s", "S", "s",   // U+0150
    "S", "s", "T", "t", "T",  "t", "T",  "t", "U", "u", "U", "u", "U", "u", "U", "u",   // U+0160
    "U", "u", "U", "u", "W",  "w", "Y",  "y", "Y", "Z", "z", "Z", "z", "Z", "z", "s",   // U+0170
};

bool IsPrintableAscii(char32_t c) { return c >= 0x20 && c <= 0x7E; }
bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

std::string_view FoldedLetter(char32_t c) {
    if (c >= kTableStart && c < kTableStart + kLatinLetters.size()) return kLatinLetters[c - kTableStart];
    // Letters of Windows-1252 outside that range.
    switch (c) {
        case U'\u00AA': return "a";  // feminine ordinal
        case U'\u00B5': return "u";  // micro sign
        case U'\u00BA': return "o";  // masculine ordinal
        case U'\u0192': return "f";  // f with hook
        default: return {};
    }
}

bool IsPrintableAscii(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char byte) { return IsPrintableAscii(static_cast<unsigned char>(byte)); });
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

// Appends one code point as plain printable ASCII (0x20-0x7E):
// - printable ASCII stays as it is;
// - a letter of Windows-1252 or of Latin Extended-A becomes its base
//   letter (é -> e, Ł -> L), or the letters it is written with where it has
//   no single one (ß -> ss, Æ -> AE, Œ -> OE, Þ -> TH, Ĳ -> IJ);
// - a combining mark (U+0300-U+036F), which decomposed text puts after
//   its letter, is dropped;
// - anything else becomes "?", so that a reader sees where a character was.
void AppendAsciiFolded(std::string& out, char32_t c) {
    if (IsPrintableAscii(c)) {
        out.push_back(static_cast<char>(c));
        return;
    }
    if (IsCombiningMark(c)) return;
    const std::string_view folded = FoldedLetter(c);
    out.append(folded.empty() ? kUnknown : folded);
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
