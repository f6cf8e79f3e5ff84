/*
 * Checks that ParseCountryCsv turns comma-separated text into entities and refuses malformed lines
 * with a CountryFileError. Well-formed texts come first, then a table of bad lines run through one
 * parameterised test, and last a real country file cut at many places inside one line. That last
 * test reads an installed file, so it depends on the machine it runs on.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountryFile.h"

namespace kestrane::countryfile {
namespace {

TEST(CountryCsv, ReadsTheFieldsThatTheLookupNeeds) {
    const auto entities = ParseCountryCsv(
        "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,AH6 KH6 =AH6K(5)[8];\n"
        "\n"
        "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 =IT9ACJ/I/BO;\r\n");
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(entities[0].primaryPrefix, "KH6");
    EXPECT_EQ(entities[0].name, "Hawaii");
    EXPECT_EQ(entities[0].dxcc, 110);
    // The last field is split at spaces and loses its closing semicolon. A leading = and the
    // bracketed parts stay in the token.
    EXPECT_EQ(entities[0].prefixTokens, (std::vector<std::string>{"AH6", "KH6", "=AH6K(5)[8]"}));
    EXPECT_EQ(entities[0].line, 1u);
    EXPECT_EQ(entities[1].primaryPrefix, "*IT9");
    EXPECT_EQ(entities[1].prefixTokens, (std::vector<std::string>{"IT9", "=IT9ACJ/I/BO"}));
    EXPECT_EQ(entities[1].line, 3u);
}

TEST(CountryCsv, QuotedNameMayHoldACommaAndAQuote) {
    // The comma inside the quotes does not split the field, so the line still has ten, and each
    // doubled quote stands for one.
    const auto entities = ParseCountryCsv("X1,\"Isle, \"\"North\"\"\",1,EU,1,1,0,0,0,X1;");
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].name, "Isle, \"North\"");
}

// The semicolon alone is a complete, empty list; without it the line is refused, as a case below
// shows.
TEST(CountryCsv, EmptyPrefixListGivesNoTokens) {
    const auto entities = ParseCountryCsv("X1,Nowhere,1,EU,1,1,0,0,0,;");
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_TRUE(entities[0].prefixTokens.empty());
}

TEST(CountryCsv, EmptyTextHoldsNoEntity) {
    EXPECT_TRUE(ParseCountryCsv("").empty());
    // A line holding only a space counts as blank, not as a line with too few fields.
    EXPECT_TRUE(ParseCountryCsv("\n \r\n").empty());
}

struct BadLineCase {
    const char* label;
    std::string text;
    const char* messagePart;
    // googletest calls this to print a parameter, so a failure shows the label instead of control
    // bytes or a 256-letter name.
    friend void PrintTo(const BadLineCase& c, std::ostream* out) { *out << c.label; }
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLineTest, IsRefusedNamingTheLine) {
    try {
        ParseCountryCsv(GetParam().text);
        FAIL() << "no error";
    } catch (const CountryFileError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLineTest,
    ::testing::Values(
        BadLineCase{"TooFewFields", "K,United States,291,NA;\n", "line 1: expected 10"},
        BadLineCase{"TooManyFields", "X1,A,1,EU,1,1,0,0,0,X1;\nX2,B,2,EU,1,1,0,0,0,X2,extra;", "line 2: expected 10"},
        BadLineCase{"DxccNotANumber", "X1,A,one,EU,1,1,0,0,0,X1;", "\"one\" is not a number"},
        BadLineCase{"DxccWithTrailingText", "X1,A,12a,EU,1,1,0,0,0,X1;", "not a number"},
        BadLineCase{"DxccOutOfRange", "X1,A,99999999999,EU,1,1,0,0,0,X1;", "not a number"},
        BadLineCase{"EmptyPrimaryPrefix", "X1,A,1,EU,1,1,0,0,0,X1;\n\n ,A,1,EU,1,1,0,0,0,X1;", "line 3: the primary prefix is empty"},
        BadLineCase{"EmptyName", "X1,,1,EU,1,1,0,0,0,X1;", "the name is empty"},
        BadLineCase{"NameTooLong", "X1," + std::string(256, 'n') + ",1,EU,1,1,0,0,0,X1;", "longer than 255"},
        BadLineCase{"BinaryGarbage", "\x01\x02\xff\x03", "expected 10"},
        // A file cut short: a line whose prefix list lacks its ";" or whose
        // fields stop early is no entity, wherever the line stands.
        BadLineCase{"PrefixListWithoutItsEnd",
                    "X1,A,1,EU,1,1,0,0,0,X1;\nX2,B,2,EU,1,1,0,0,0,X2 X3\nX4,C,4,EU,1,1,0,0,0,X4;",
                    "line 2: the prefix list does not end with \";\""},
        BadLineCase{"LastLineCutInsideItsPrefixList", "X1,A,1,EU,1,1,0,0,0,X1 =X1A/P",
                    "line 1: the prefix list does not end with \";\""},
        BadLineCase{"EmptyPrefixListWithoutItsEnd", "X1,A,1,EU,1,1,0,0,0,\r\n",
                    "line 1: the prefix list does not end with \";\""},
        BadLineCase{"LastLineCutBeforeItsPrefixList", "X1,A,1,EU,1,1,0,0,0,X1;\nX2,B,2,EU,1",
                    "line 2: expected 10 comma-separated fields, found 5"}),
    [](const auto& info) { return std::string(info.param.label); });

// Binary mode keeps each byte, so offsets in the text match the file. A file that cannot be opened
// gives an empty text.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A download cut anywhere inside a line must not pass for a shorter file:
// a cut inside line 200 of Debian's file, up to its ";", is refused naming
// that line; the cuts step through the line's fields and into its long
// prefix list, and the last one falls just before the ";". A cut at a
// line's end leaves whole entities and cannot be told from a shorter file.
TEST(CountryCsv, DebianFileCutInsideALineIsRefusedNamingIt) {
    const std::string text = ReadFile("/usr/share/hamradio-files/cty.csv");
    std::size_t lineStart = 0;
    for (int line = 1; line < 200; ++line) lineStart = text.find('\n', lineStart) + 1;
    const std::size_t semicolon = text.find(';', lineStart);
    ASSERT_LT(semicolon, text.find('\n', lineStart));
    // With its semicolon the text is whole even without a line break. 200 entities from 200 lines
    // also shows that none before the cut is blank.
    ASSERT_EQ(ParseCountryCsv(text.substr(0, semicolon + 1)).size(), 200u);
    // At least 1, or the loop below would never end on a short line. A distance of 640 gives steps
    // of 5 and 128 cuts.
    const std::size_t step = std::max<std::size_t>(1, (semicolon - lineStart) / 128);
    std::vector<std::size_t> cuts;
    // Starts one byte into the line, because a cut at lineStart leaves 199 whole lines, which are
    // accepted.
    for (std::size_t cut = lineStart + 1; cut < semicolon; cut += step) cuts.push_back(cut);
    cuts.push_back(semicolon);
    std::size_t accepted = 0;
    for (const std::size_t cut : cuts) {
        try {
            ParseCountryCsv(text.substr(0, cut));
            ++accepted;
        } catch (const CountryFileError& error) {
            // rfind from position 0 can match only at the start, so this tests that the message
            // begins with the line number.
            EXPECT_EQ(std::string(error.what()).rfind("line 200: ", 0), 0u) << error.what();
        }
    }
    EXPECT_EQ(accepted, 0u);
}

}  // namespace
}  // namespace kestrane::countryfile
