#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "ValueRecoder.h"

namespace kestrane {
namespace {

struct RecodeCase {
    const char* name;
    OutputCharset charset;
    SourceEncoding encoding;
    std::string_view value;
    std::string_view written;
};

constexpr OutputCharset kUtf8 = OutputCharset::Utf8;
constexpr OutputCharset kAscii = OutputCharset::Ascii;
constexpr SourceEncoding kCp1252 = SourceEncoding::Windows1252;
constexpr SourceEncoding kEither = SourceEncoding::Utf8WhenValid;

const RecodeCase kRecodeCases[] = {
    {"AsciiStaysInUtf8", kUtf8, kEither, "Jo <3 QRP", "Jo <3 QRP"},
    {"Cp1252ToUtf8", kUtf8, kEither, "M\xFCller", "M\xC3\xBCller"},
    {"Utf8StaysUtf8", kUtf8, kEither, "\xC5\x81\xC3\xB3\x64\xC5\xBA", "\xC5\x81\xC3\xB3\x64\xC5\xBA"},
    {"FixedRecordUtf8BytesAreCp1252", kUtf8, kCp1252, "\xC3\xBC", "\xC3\x83\xC2\xBC"},
    {"EuroSignToUtf8", kUtf8, kCp1252, "5\x80", "5\xE2\x82\xAC"},
    {"UndefinedByteToReplacement", kUtf8, kCp1252, "a\x81", "a\xEF\xBF\xBD"},
    {"ControlBytesStayInUtf8", kUtf8, kEither, std::string_view("a\tb\0", 4), std::string_view("a\tb\0", 4)},
    {"Cp1252ToAscii", kAscii, kEither, "M\xFCller J\xE9r\xF4me \xC6sop \xDF", "Muller Jerome AEsop ss"},
    {"Utf8ToAscii", kAscii, kEither, "\xC5\x81\xC3\xB3\x64\xC5\xBA \xC3\x98rsted", "Lodz Orsted"},
    {"DecomposedUtf8ToAscii", kAscii, kEither, "Jose\xCC\x81", "Jose"},
    {"SymbolsToQuestionMarks", kAscii, kCp1252, "5\x80 \x93hi\x94 \xBD", "5? ?hi? ?"},
    {"UndefinedByteToQuestionMark", kAscii, kCp1252, "a\x9D", "a?"},
    {"ControlBytesToQuestionMarks", kAscii, kEither, "a\tb\x7F", "a?b?"},
    {"OtherScriptsToQuestionMarks", kAscii, kEither, "\xD0\x96\xE2\x80\x99s", "??s"},
};

class RecodeCases : public ::testing::TestWithParam<RecodeCase> {};

TEST_P(RecodeCases, WriteTheirBytes) {
    ValueRecoder recoder(GetParam().charset, GetParam().encoding);
    std::string out = "kept";
    recoder.AppendRecoded(out, GetParam().value);
    EXPECT_EQ(out, "kept" + std::string(GetParam().written));
}

INSTANTIATE_TEST_SUITE_P(Cases, RecodeCases, ::testing::ValuesIn(kRecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing what was read as UTF-8 gives the same bytes back, for every
// character a value can hold, from one byte to four.
TEST(ValueRecoder, Utf8IsWrittenAsItWasRead) {
    ValueRecoder recoder(kUtf8, kEither);
    for (const std::string_view value : {"\xC2\x80", "\xDF\xBF", "\xE0\xA0\x80", "\xEF\xBF\xBD", "\xEF\xBF\xBF",
                                         "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"}) {
        std::string out;
        recoder.AppendRecoded(out, value);
        EXPECT_EQ(out, value);
    }
}

}  // namespace
}  // namespace kestrane
