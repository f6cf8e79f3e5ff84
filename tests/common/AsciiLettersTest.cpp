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

}  // namespace
}  // namespace kestrane
