#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AsciiLetters.h"

namespace kestrane {
namespace {

TEST(AsciiLetters, OnlyAsciiLettersIgnoreCase) {
    EXPECT_TRUE(EqualIgnoringAsciiCase("Kh6/dl1abc", "KH6/DL1ABC"));
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xE9", "\xC9"));  // Latin-1 e-acute and E-acute
    EXPECT_FALSE(EqualIgnoringAsciiCase("@", "`"));        // 0x40 and 0x60 are no letters
    EXPECT_FALSE(EqualIgnoringAsciiCase("DL", "DL "));
    EXPECT_EQ(UpperAscii("vp2e/\xE9"), "VP2E/\xE9");

    EXPECT_TRUE(StartsWithIgnoringAsciiCase("tx=Texas", "TX="));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase("TX", "TX="));

    const AsciiCaseInsensitiveHash hash;
    const AsciiCaseInsensitiveEqual equal;
    EXPECT_EQ(hash("vp2E"), hash("VP2e"));
    EXPECT_TRUE(equal("vp2E", "VP2e"));
    EXPECT_FALSE(equal("\xE9", "\xC9"));
    EXPECT_FALSE(equal("DL", "DL "));
}

TEST(AsciiLetters, LessFoldsToUpperCaseAndComparesUnsignedBytes) {
    EXPECT_FALSE(LessIgnoringAsciiCase("dl", "DL"));
    EXPECT_FALSE(LessIgnoringAsciiCase("DL", "dl"));
    EXPECT_TRUE(LessIgnoringAsciiCase("D", "dl"));
    EXPECT_FALSE(LessIgnoringAsciiCase("dl", "D"));
    EXPECT_TRUE(LessIgnoringAsciiCase("Z", "\xC4"));  // bytes compare unsigned
    EXPECT_FALSE(LessIgnoringAsciiCase("\xC4", "Z"));
    EXPECT_TRUE(LessIgnoringAsciiCase("A", "b"));
    EXPECT_FALSE(LessIgnoringAsciiCase("b", "A"));
    EXPECT_TRUE(LessIgnoringAsciiCase("tx", "TXA"));

    // Folded to upper case, the bytes between the two alphabets come after
    // every letter, whichever case it is written in.
    std::vector<std::string> words = {"_", "a", "`", "Z", "[", "^", "@"};
    std::stable_sort(words.begin(), words.end(), LessIgnoringAsciiCase);
    EXPECT_EQ(words, (std::vector<std::string>{"@", "a", "Z", "[", "^", "_", "`"}));
}

// Keys stand in for texts in the band and mode lists: two texts of up to
// seven bytes must share a key exactly when they are equal ignoring case,
// leading or trailing NUL bytes and bytes beyond ASCII included.
TEST(AsciiLetters, ShortTextKeysAreEqualExactlyForTextsEqualIgnoringCase) {
    using namespace std::string_literals;
    const std::vector<std::string> texts = {
        "20M", "20m", "20", "2", "20M ", " 20M", "\0"s "20M"s, "20M\0"s, "\0"s, "\0\0"s, "6MM", "6mm", "6M", "@", "`",
        "[", "{", "\xE9", "\xC9", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "1234567", "SUBMM", "submm", "SuBmM", "CW-R", "cw-r"};
    for (const std::string& a : texts) {
        EXPECT_NE(ShortTextKey(a), 0u) << ::testing::PrintToString(a);
        for (const std::string& b : texts) {
            EXPECT_EQ(ShortTextKey(a) == ShortTextKey(b), EqualIgnoringAsciiCase(a, b))
                << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b);
        }
    }
    EXPECT_EQ(ShortTextKey(""), 0u);
    EXPECT_EQ(ShortTextKey("12345678"), 0u);
    EXPECT_EQ(ShortTextKey(std::string(1 << 20, 'M')), 0u);
}

}  // namespace
}  // namespace kestrane
