#include <string>

#include <gtest/gtest.h>

#include "ControlBytes.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct TextCase {
    std::string value;
    std::string written;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.value); }

class ControlByteBlanks : public ::testing::TestWithParam<TextCase> {};

TEST_P(ControlByteBlanks, MakesEachControlByteOneBlank) {
    EXPECT_EQ(WithoutControlBytes(GetParam().value), GetParam().written);
}

// What is already in the buffer stays in front of the value.
TEST_P(ControlByteBlanks, AppendsAfterWhatTheBufferHolds) {
    std::string out = "kept\t";
    AppendWithoutControlBytes(out, GetParam().value);
    EXPECT_EQ(out, "kept\t" + GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ControlByteBlanks,
    ::testing::Values(TextCase{"Joe Smith", "Joe Smith"}, TextCase{"Joe\tSmith", "Joe Smith"},
                      TextCase{"a\r\nb", "a  b"}, TextCase{"\x01" "abc", " abc"}, TextCase{"abc\x1F", "abc "},
                      TextCase{"x\x7F", "x "}, TextCase{std::string("a\0b", 3), "a b"},
                      TextCase{"\t\t", "  "}, TextCase{"a\tb\tc", "a b c"},
                      // Blanks stay; bytes of 128 and above are characters.
                      TextCase{"  a  ", "  a  "}, TextCase{"J\xF6rg", "J\xF6rg"},
                      TextCase{"\x80\xFF\x9F", "\x80\xFF\x9F"},
                      TextCase{"K\xC3\x98" "1\t", "K\xC3\x98" "1 "}, TextCase{"", ""}),
    [](const auto& info) { return testing::TestNameOf(info.param.value); });

TEST(ControlBytesLength, BlanksAHugeValueInLinearTime) {
    std::string value(std::size_t{1} << 22, 'a');
    for (std::size_t i = 0; i < value.size(); i += 2) value[i] = '\t';
    std::string written(value.size(), 'a');
    for (std::size_t i = 0; i < written.size(); i += 2) written[i] = ' ';
    EXPECT_EQ(WithoutControlBytes(value), written);
}

}  // namespace
}  // namespace kestrane
