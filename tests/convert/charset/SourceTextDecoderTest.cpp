#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "SourceTextDecoder.h"

namespace kestrane {
namespace {

// Printable form of code points for failure messages.
std::string Shown(const std::u32string& text) {
    std::string shown;
    for (const char32_t c : text) shown += "U+" + std::to_string(static_cast<unsigned long>(c)) + " ";
    return shown;
}

struct DecodeCase {
    const char* name;
    SourceEncoding encoding;
    std::string_view bytes;
    std::u32string_view codePoints;
};

constexpr SourceEncoding kCp1252 = SourceEncoding::Windows1252;
constexpr SourceEncoding kEither = SourceEncoding::Utf8WhenValid;

const DecodeCase kDecodeCases[] = {
    {"AsciiIsAsciiEitherWay", kEither, "Jo Smith", U"Jo Smith"},
    {"EmptyValue", kEither, "", U""},
    {"Cp1252Letters", kCp1252, "M\xFCller J\xE9r\xF4me", U"M\u00FCller J\u00E9r\u00F4me"},
    {"Cp1252LettersAreNoUtf8", kEither, "M\xFCller", U"M\u00FCller"},
    {"Utf8Letters", kEither, "M\xC3\xBCller \xC5\x81\xC3\xB3\x64\xC5\xBA", U"M\u00FCller \u0141\u00F3d\u017A"},
    {"Utf8BeyondTheBasicPlane", kEither, "\xF0\x9F\x93\xBB", U"\U0001F4FB"},
    {"Utf8IsCp1252InAFixedRecordLog", kCp1252, "M\xC3\xBCller", U"M\u00C3\u00BCller"},
    // Valid UTF-8 byte for byte, yet a single value that is not valid as a
    // whole is read as Windows-1252: the log was written in that code page.
    {"Utf8CutShortIsCp1252", kEither, "M\xC3", U"M\u00C3"},
    {"MixedIsCp1252", kEither, "\xC3\xBC\xFC", U"\u00C3\u00BC\u00FC"},
    {"OverlongIsCp1252", kEither, "\xC0\xAF", U"\u00C0\u00AF"},
    {"SurrogateIsCp1252", kEither, "\xED\xA0\x80", U"\u00ED\u00A0\u20AC"},
    {"BeyondUnicodeIsCp1252", kEither, "\xF4\x90\x80\x80", U"\u00F4\uFFFD\u20AC\u20AC"},
    {"UndefinedBytesBecomeReplacements", kCp1252, "a\x81\x8D\x8F\x90\x9D" "b", U"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"},
    {"NulAndControlBytesStay", kEither, std::string_view("a\0\t\x7F", 4), std::u32string_view(U"a\0\t\x7F", 4)},
};

class DecodeCases : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, GiveTheirCodePoints) {
    SourceTextDecoder decoder(GetParam().encoding);
    const std::u32string decoded = decoder.Decode(GetParam().bytes);
    EXPECT_EQ(decoded, GetParam().codePoints) << Shown(decoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeCases, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The row that Windows-1252 fills where Latin-1 has control codes, written
// out from the code page's own chart; 0 marks its five undefined bytes.
constexpr char32_t kRow80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

TEST(SourceTextDecoder, ReadsEveryByteOfWindows1252) {
    SourceTextDecoder decoder(kCp1252);
    for (unsigned byte = 1; byte < 256; ++byte) {
        char32_t expected = byte;
        if (byte >= 0x80 && byte < 0xA0) expected = kRow80[byte - 0x80] != 0 ? kRow80[byte - 0x80] : U'\uFFFD';
        const std::u32string decoded = decoder.Decode(std::string(1, static_cast<char>(byte)));
        ASSERT_EQ(decoded, std::u32string(1, expected)) << "byte " << byte;
    }
}

// One decoder serves a whole run: a value that failed as UTF-8 leaves
// nothing behind for the next one.
TEST(SourceTextDecoder, EachValueIsDecodedOnItsOwn) {
    SourceTextDecoder decoder(kEither);
    EXPECT_EQ(decoder.Decode("\xC3"), U"\u00C3");
    EXPECT_EQ(decoder.Decode("\xA9"), U"\u00A9");
    EXPECT_EQ(decoder.Decode("\xC3\xA9"), U"\u00E9");
    EXPECT_EQ(decoder.Decode("\xE9"), U"\u00E9");
}

}  // namespace
}  // namespace kestrane
