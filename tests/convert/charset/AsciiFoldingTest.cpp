#include <string>

#include <gtest/gtest.h>

#include "ValueRecoder.h"

namespace kestrane {
namespace {

// The UTF-8 bytes of a code point, as a value of a log may hold it.
std::string Utf8Of(char32_t c) {
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80) return std::string(1, byte(c));
    if (c < 0x800) return {byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))};
    if (c < 0x10000) return {byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
    return {byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F)), byte(0x80 | ((c >> 6) & 0x3F)),
            byte(0x80 | (c & 0x3F))};
}

// What a run that writes plain ASCII makes of one character of a log.
std::string Folded(char32_t c) {
    ValueRecoder recoder(OutputCharset::Ascii, SourceEncoding::Utf8WhenValid);
    std::string out;
    recoder.AppendRecoded(out, Utf8Of(c));
    return out;
}

struct FoldCase {
    char32_t codePoint;
    const char* ascii;
};

// The letters that have no single base letter, a sample of those that do
// from each block, and characters that are no letters.
constexpr FoldCase kFoldCases[] = {
    {U'A', "A"},       {U' ', " "},       {U'~', "~"},       {U'<', "<"},
    {U'\u00E9', "e"},  {U'\u00FC', "u"},  {U'\u00F1', "n"},  {U'\u00E7', "c"},  {U'\u00C5', "A"},
    {U'\u00FF', "y"},  {U'\u00DD', "Y"},  {U'\u00DF', "ss"}, {U'\u00C6', "AE"}, {U'\u00E6', "ae"},
    {U'\u0152', "OE"}, {U'\u0153', "oe"}, {U'\u00D8', "O"},  {U'\u00F8', "o"},  {U'\u0141', "L"},
    {U'\u0142', "l"},  {U'\u0110', "D"},  {U'\u0111', "d"},  {U'\u00D0', "D"},  {U'\u00F0', "d"},
    {U'\u00DE', "TH"}, {U'\u00FE', "th"}, {U'\u00B5', "u"},  {U'\u00AA', "a"},  {U'\u00BA', "o"},
    {U'\u0192', "f"},  {U'\u0160', "S"},  {U'\u017E', "z"},  {U'\u0178', "Y"},  {U'\u0131', "i"},
    {U'\u0130', "I"},  {U'\u0132', "IJ"}, {U'\u0133', "ij"}, {U'\u0126', "H"},  {U'\u0166', "T"},
    {U'\u013F', "L"},  {U'\u0138', "k"},  {U'\u014A', "N"},  {U'\u017F', "s"},  {U'\u0104', "A"},
    {U'\u0119', "e"},  {U'\u0144', "n"},  {U'\u0151', "o"},  {U'\u0171', "u"},  {U'\u015B', "s"},
    // Combining marks of decomposed text are dropped.
    {U'\u0301', ""},   {U'\u0308', ""},   {U'\u036F', ""},
    // Not letters of the table, and not printable ASCII.
    {U'\u00D7', "?"},  {U'\u00F7', "?"},  {U'\u00A0', "?"},  {U'\u20AC', "?"},  {U'\u2019', "?"},
    {U'\u00BD', "?"},  {U'\u0180', "?"},  {U'\u02BB', "?"},  {U'\u0416', "?"},  {U'\uFFFD', "?"},
    {U'\t', "?"},      {U'\0', "?"},      {U'\x7F', "?"},    {U'\U0001F600', "?"},
};

TEST(AsciiFolding, FoldsEachCaseOfTheTable) {
    for (const FoldCase& c : kFoldCases) {
        EXPECT_EQ(Folded(c.codePoint), c.ascii) << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
    }
}

bool IsAsciiLetters(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

bool IsUpperCase(char32_t c) {
    // Latin-1 capitals are U+00C0-U+00DE; Latin Extended-A pairs a capital
    // at each even code point with its small letter, except U+0138-U+0148
    // and U+0179-U+017E, where the capital is odd.
    if (c < 0x100) return c <= 0xDE;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1;
    return c % 2 == 0 && c != 0x178 && c != 0x138;
}

// Every letter of Latin-1 and Latin Extended-A becomes ASCII letters of its
// own case, so that no reader ever meets a "?" in a name of these scripts.
TEST(AsciiFolding, EveryLatinLetterBecomesLettersOfItsCase) {
    for (char32_t c = 0xC0; c <= 0x17F; ++c) {
        if (c == 0xD7 || c == 0xF7) continue;  // multiplication and division sign
        const std::string folded = Folded(c);
        ASSERT_TRUE(IsAsciiLetters(folded)) << "U+" << std::hex << static_cast<unsigned>(c) << " -> " << folded;
        if (c == 0x178) continue;  // Ÿ, a capital among small letters
        if (c == 0xDF || c == 0x138 || c == 0x149 || c == 0x17F) continue;  // ß, ĸ, ŉ, ſ: small letters only
        const bool upper = folded.front() >= 'A' && folded.front() <= 'Z';
        EXPECT_EQ(upper, IsUpperCase(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " -> " << folded;
    }
}

}  // namespace
}  // namespace kestrane
