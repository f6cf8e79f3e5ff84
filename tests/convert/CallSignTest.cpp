#include <string>

#include <gtest/gtest.h>

#include "CallSign.h"
#include "SourceTextDecoder.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct ZeroCase {
    std::string call;
    bool windows1252Only;
    std::string written;
};

void PrintTo(const ZeroCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.call) << (c.windows1252Only ? " as Windows-1252" : " as UTF-8 when valid");
}

class DigitZeros : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(DigitZeros, MakesEachSlashedOTheDigitZero) {
    EXPECT_EQ(CallWithDigitZeros(GetParam().call, GetParam().windows1252Only), GetParam().written);
    // The text kept for a rewritten call may still hold the last one.
    std::string rewritten = "OLD/CALL";
    EXPECT_EQ(CallWithDigitZeros(GetParam().call, GetParam().windows1252Only, rewritten), GetParam().written);
}

constexpr bool kDat = true;   // Windows-1252 only
constexpr bool kTxt = false;  // UTF-8 when valid

INSTANTIATE_TEST_SUITE_P(
    Calls, DigitZeros,
    ::testing::Values(
        // Windows-1252: the bytes 0xD8 and 0xF8.
        ZeroCase{"KH\xD8" "AA", kDat, "KH0AA"}, ZeroCase{"3Y\xD8X", kDat, "3Y0X"}, ZeroCase{"3y\xF8x", kDat, "3y0x"},
        ZeroCase{"\xD8\xD8\xF8", kDat, "000"}, ZeroCase{"KH\xD8" "AA", kTxt, "KH0AA"},
        // Valid UTF-8 in a .DAT log is still Windows-1252: "Ã˜" stays.
        ZeroCase{"KH\xC3\x98" "AA", kDat, "KH\xC3\x98" "AA"},
        // UTF-8: the sequences 0xC3 0x98 and 0xC3 0xB8; a 0xD8 there leads
        // another character (0xD8 0x80 is U+0600) and stays.
        ZeroCase{"KH\xC3\x98" "AA", kTxt, "KH0AA"}, ZeroCase{"3Y\xC3\x98X", kTxt, "3Y0X"},
        ZeroCase{"3y\xC3\xB8x", kTxt, "3y0x"}, ZeroCase{"\xC3\x98\xC3\xB8\xC3\x98", kTxt, "000"},
        ZeroCase{"KH\xC3\x98" "AA\xD8\x80", kTxt, "KH0AA\xD8\x80"},
        ZeroCase{"\xC3\x99\xC3\x9F", kTxt, "\xC3\x99\xC3\x9F"},
        // Not valid UTF-8, so Windows-1252: 0xD8 turns, 0xC3 0x98 stays.
        ZeroCase{"KH\xC3\x98" "A\xD8", kTxt, "KH\xC3\x98" "A0"}, ZeroCase{"KH\xD8\xC3", kTxt, "KH0\xC3"},
        ZeroCase{"KH\xC3", kTxt, "KH\xC3"},
        // No slashed O: unchanged.
        ZeroCase{"KH0AA", kTxt, "KH0AA"}, ZeroCase{"J\xF6rg", kTxt, "J\xF6rg"}, ZeroCase{"KHOAA", kDat, "KHOAA"},
        ZeroCase{"", kTxt, ""}, ZeroCase{"", kDat, ""}),
    [](const auto& info) {
        return testing::TestNameOf(info.param.call) + (info.param.windows1252Only ? "_Dat" : "_Txt");
    });

// The .TXT value is UTF-8 exactly when the decoder that reads its text
// takes it as UTF-8: otherwise a call would be read one way for its zeros
// and another for the text written out. Each tail follows a UTF-8 Ø, which
// becomes 0 only when the whole value is read as UTF-8.
TEST(DigitZerosEncoding, ReadsAValueAsUtf8ExactlyWhenTheSourceDecoderDoes) {
    SourceTextDecoder decoder(SourceEncoding::Utf8WhenValid);
    const std::string tails[] = {
        // Well formed, up to the highest code point.
        "", "A", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x93\xBB", "\xF4\x8F\xBF\xBF", "\xED\x9F\xBF", "\xEF\xBF\xBD",
        // Stray continuations, overlong forms, surrogates, beyond U+10FFFF.
        "\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xE0\x80\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
        "\xF4\x90\x80\x80", "\xF5\x80\x80\x80",
        // Cut short, or bytes that never occur.
        "\xC3", "\xE2\x82", "\xF0\x9F\x93", "\xC3\x41", "\xFE", "\xFF",
    };
    for (const std::string& tail : tails) {
        const std::string call = "K\xC3\x98" + tail;
        SCOPED_TRACE(::testing::PrintToString(call));
        const bool decodedAsUtf8 = decoder.Decode(call).size() < call.size();
        const bool zeroedAsUtf8 = CallWithDigitZeros(call, false).size() < call.size();
        EXPECT_EQ(zeroedAsUtf8, decodedAsUtf8);
    }
}

TEST(DigitZerosLength, HandlesAHugeCallInLinearTime) {
    std::string utf8;
    for (int i = 0; i < (1 << 20); ++i) utf8 += "\xC3\x98";
    EXPECT_EQ(CallWithDigitZeros(utf8, false), std::string(std::size_t{1} << 20, '0'));
    EXPECT_EQ(CallWithDigitZeros(utf8 + "\xC3", false), utf8 + "\xC3");
    const std::size_t length = std::size_t{1} << 22;
    EXPECT_EQ(CallWithDigitZeros(std::string(length, '\xD8'), true), std::string(length, '0'));
}

struct CharactersCase {
    std::string call;
    bool callSign;
};

void PrintTo(const CharactersCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.call); }

class CallSignCharacters : public ::testing::TestWithParam<CharactersCase> {};

TEST_P(CallSignCharacters, AllowsAsciiLettersDigitsAndSlashOnly) {
    EXPECT_EQ(HasOnlyCallSignCharacters(GetParam().call), GetParam().callSign);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CallSignCharacters,
    ::testing::Values(CharactersCase{"DL1ABC", true}, CharactersCase{"f/dl1abc/p", true}, CharactersCase{"3Y0X", true},
                      CharactersCase{"AZaz09/", true}, CharactersCase{"/", true}, CharactersCase{"", true},
                      CharactersCase{"KH\xD8" "AA", false}, CharactersCase{"KH\xC3\x98" "AA", false},
                      CharactersCase{"DL1ABC-1", false}, CharactersCase{"DL1 ABC", false},
                      CharactersCase{"DL1ABC\\P", false}, CharactersCase{"DL1ABC ", false},
                      CharactersCase{"DL1@BC", false}, CharactersCase{"DL1[BC", false}, CharactersCase{"DL1`BC", false},
                      CharactersCase{"DL1{BC", false}, CharactersCase{"DL1ABC.", false},
                      CharactersCase{std::string("DL1\0", 4), false}),
    [](const auto& info) { return testing::TestNameOf(info.param.call); });

}  // namespace
}  // namespace kestrane
