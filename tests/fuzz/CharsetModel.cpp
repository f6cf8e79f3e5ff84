#include "CharsetModel.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kestrane::fuzz {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// ---- UTF-8, as RFC 3629 and Unicode's table of well-formed sequences say.

// The number of continuation bytes after a lead byte, and the range the
// first of them must lie in (which rules out overlong forms, surrogates and
// code points above U+10FFFF); nothing for a byte that leads no sequence.
struct Utf8Lead {
    int continuations;
    unsigned char firstLow;
    unsigned char firstHigh;
    char32_t bits;
};

std::optional<Utf8Lead> LeadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return Utf8Lead{1, 0x80, 0xBF, byte & 0x1Fu};
    if (byte == 0xE0) return Utf8Lead{2, 0xA0, 0xBF, 0};
    if (byte == 0xED) return Utf8Lead{2, 0x80, 0x9F, 0xD};
    if (byte >= 0xE1 && byte <= 0xEF) return Utf8Lead{2, 0x80, 0xBF, byte & 0x0Fu};
    if (byte == 0xF0) return Utf8Lead{3, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3) return Utf8Lead{3, 0x80, 0xBF, byte & 0x07u};
    if (byte == 0xF4) return Utf8Lead{3, 0x80, 0x8F, 4};
    return std::nullopt;
}

// ---- Windows-1252: bytes 0x80-0x9F have code points of their own; every
// other byte is the code point of its value. 0 stands for the five bytes
// the code page leaves undefined.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 0x98
};

char32_t Windows1252CodePoint(unsigned char byte) {
    if (byte < 0x80 || byte > 0x9F) return byte;
    const char32_t c = kWindows1252High[byte - 0x80];
    return c == 0 ? kReplacement : c;
}

// ---- Folding to ASCII.

bool IsPrintableAscii(char32_t c) { return c >= 0x20 && c <= 0x7E; }

// The base letters of the Latin-1 letters U+00C0-U+00FF whose base letter
// is plain; "" where the model leaves the folding open (Æ, Ð, Þ and their
// small letters) and "?" for the two signs among them (× and ÷).
constexpr std::array<std::string_view, 64> kLatin1Letters = {
    "A", "A", "A", "A", "A", "A", "",  "C", "E", "E", "E", "E", "I", "I", "I", "I",   // U+00C0
    "",  "N", "O", "O", "O", "O", "O", "?", "O", "U", "U", "U", "U", "Y", "",  "ss",  // U+00D0
    "a", "a", "a", "a", "a", "a", "",  "c", "e", "e", "e", "e", "i", "i", "i", "i",   // U+00E0
    "",  "n", "o", "o", "o", "o", "o", "?", "o", "u", "u", "u", "u", "y", "",  "y",   // U+00F0
};

// The signs of Windows-1252 beyond Latin-1, none of them a letter.
constexpr std::array<char32_t, 17> kWindows1252Signs = {0x20AC, 0x201A, 0x201E, 0x2026, 0x2020, 0x2021,
                                                        0x2030, 0x2039, 0x2018, 0x2019, 0x201C, 0x201D,
                                                        0x2022, 0x2013, 0x2014, 0x2122, 0x203A};

bool IsGreekOrCyrillicLetter(char32_t c) {
    return (c >= 0x391 && c <= 0x3A9) || (c >= 0x3B1 && c <= 0x3C9) || (c >= 0x410 && c <= 0x44F);
}

// What the README's rules say c, no printable ASCII, is written as;
// nothing where the model leaves it open.
std::optional<std::string_view> ExactFolding(char32_t c) {
    if (c >= 0xC0 && c <= 0xFF) {
        const std::string_view folded = kLatin1Letters[c - 0xC0];
        return folded.empty() ? std::nullopt : std::optional(folded);
    }
    switch (c) {
        case 0x0141: return "L";  // the README's Łódź
        case 0x0142: return "l";
        case 0x0160: return "S";  // the letters of Windows-1252 0x80-0x9F
        case 0x0161: return "s";
        case 0x0178: return "Y";
        case 0x0179: return "Z";
        case 0x017A: return "z";
        case 0x017D: return "Z";
        case 0x017E: return "z";
        default: break;
    }
    // Signs, controls and the replacement character: no letter at all.
    const bool latin1Sign = c < 0xC0 && c != 0xAA && c != 0xB5 && c != 0xBA;
    const bool sign = std::find(kWindows1252Signs.begin(), kWindows1252Signs.end(), c) != kWindows1252Signs.end();
    if (latin1Sign || sign || c == kReplacement || IsGreekOrCyrillicLetter(c)) return "?";
    return std::nullopt;
}

bool IsCombiningMark(char32_t c) { return c >= 0x300 && c <= 0x36F; }

// The bytes c is written as; nothing where only their length is known.
std::optional<std::string> FoldingOf(char32_t c) {
    if (IsPrintableAscii(c)) return std::string(1, static_cast<char>(c));
    if (const std::optional<std::string_view> exact = ExactFolding(c)) return std::string(*exact);
    return std::nullopt;
}

// Moves every reachable end of the folding so far (ascending) over what c
// may be written as.
std::vector<std::size_t> StepFolding(const std::vector<std::size_t>& ends, char32_t c, std::string_view written) {
    std::vector<std::size_t> next;
    const std::optional<std::string> folded = FoldingOf(c);
    for (const std::size_t at : ends) {
        if (folded) {
            if (written.substr(at).starts_with(*folded)) next.push_back(at + folded->size());
            continue;
        }
        // written is printable already, so only the length is open.
        for (std::size_t n = IsCombiningMark(c) ? 0 : 1; n <= 2 && at + n <= written.size(); ++n) {
            next.push_back(at + n);
        }
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    return next;
}

}  // namespace

std::optional<std::u32string> ModelUtf8CodePoints(std::string_view bytes) {
    std::u32string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            text.push_back(byte);
            ++i;
            continue;
        }
        const std::optional<Utf8Lead> lead = LeadOf(byte);
        if (!lead || bytes.size() - i <= static_cast<std::size_t>(lead->continuations)) return std::nullopt;
        char32_t c = lead->bits;
        for (int k = 1; k <= lead->continuations; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char low = k == 1 ? lead->firstLow : 0x80;
            const unsigned char high = k == 1 ? lead->firstHigh : 0xBF;
            if (next < low || next > high) return std::nullopt;
            c = (c << 6) | (next & 0x3Fu);
        }
        text.push_back(c);
        i += 1 + static_cast<std::size_t>(lead->continuations);
    }
    return text;
}

std::u32string ModelDecoded(std::string_view bytes, bool windows1252Only) {
    if (!windows1252Only) {
        if (std::optional<std::u32string> text = ModelUtf8CodePoints(bytes)) return *text;
    }
    std::u32string text;
    for (const char byte : bytes) text.push_back(Windows1252CodePoint(static_cast<unsigned char>(byte)));
    return text;
}

std::u32string ModelDigitZeros(std::u32string text) {
    std::replace_if(text.begin(), text.end(), [](char32_t c) { return c == 0xD8 || c == 0xF8; }, U'0');
    return text;
}

bool IsPrintableAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char b) { return IsPrintableAscii(static_cast<unsigned char>(b)); });
}

bool ModelAsciiFoldingMatches(std::u32string_view text, std::string_view written) {
    if (!IsPrintableAscii(written)) return false;
    // Each i where the characters so far may have been written as the
    // first i bytes of written.
    std::vector<std::size_t> ends = {0};
    for (const char32_t c : text) {
        ends = StepFolding(ends, c, written);
        if (ends.empty()) return false;
    }
    return ends.back() == written.size();
}

bool ValueModel::Matches(std::string_view written, std::string_view cleaned) const {
    if (charset_ == WrittenCharset::AsIs) return written == cleaned;
    return MatchesText(written, Decoded(cleaned));
}

bool ValueModel::MatchesText(std::string_view written, std::u32string_view text) const {
    if (charset_ == WrittenCharset::Ascii) return ModelAsciiFoldingMatches(text, written);
    // Decoding what was written gives the text back: UTF-8 has one form for
    // each text, so this holds only for the very bytes that encode it.
    const std::optional<std::u32string> read = ModelUtf8CodePoints(written);
    return read && *read == text;
}

bool ModelOutputFits(WrittenCharset charset, std::string_view output, std::size_t headerSize) {
    if (charset == WrittenCharset::AsIs) return true;
    if (charset == WrittenCharset::Utf8) return ModelUtf8CodePoints(output).has_value();
    for (std::size_t at = headerSize; at < output.size(); ++at) {
        if (IsPrintableAscii(static_cast<unsigned char>(output[at]))) continue;
        const bool recordEnd = output.substr(0, at).ends_with("<EOR>") && output.substr(at, 2) == "\r\n";
        if (!recordEnd) return false;
        ++at;
    }
    return true;
}

}  // namespace kestrane::fuzz
