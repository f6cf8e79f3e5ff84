// The text of a problem file as the window's own view shows it.

#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ProblemFileText.h"

namespace kestrane::ui {
namespace {

struct TextCase {
    const char* name;
    std::string bytes;     // the first bytes of the file
    std::int64_t fileSize; // -1: the bytes are the whole file
    std::string shown;     // UTF-8
    friend void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }
};

class ProblemFileTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProblemFileTextCases, DecodesEachLineOnItsOwn) {
    const TextCase& c = GetParam();
    const QByteArray bytes = QByteArray::fromStdString(c.bytes);
    const std::int64_t size = c.fileSize < 0 ? bytes.size() : c.fileSize;
    EXPECT_EQ(ProblemFileText(bytes, size).toStdString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProblemFileTextCases,
    ::testing::Values(
        TextCase{"CrLfBecomesLf", "a\r\nb\r\n", -1, "a\nb\n"},
        TextCase{"LastLineWithoutEnd", "a\r\nb", -1, "a\nb\n"},
        TextCase{"Windows1252Line", "M\xFCller \x80 \x9C\r\n", -1, "M\xC3\xBCller \xE2\x82\xAC \xC5\x93\n"},
        TextCase{"Utf8Line", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xE2\x82\xAC\r\n", -1,
                 "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xE2\x82\xAC\n"},
        // An editor may have saved one record as UTF-8 and left the next.
        TextCase{"EachLineByItself", "M\xC3\xBCller\r\nM\xFCller\r\n", -1, "M\xC3\xBCller\nM\xC3\xBCller\n"},
        TextCase{"UndefinedWindows1252Byte", "a\x81z\r\n", -1, "a\xEF\xBF\xBDz\n"},
        // The view shows the whole lines among the first bytes, and says
        // how much more the file holds.
        TextCase{"CutFileEndsAtItsLastWholeLine", "abc\r\nM\xC3", 1000,
                 "abc\n(995 more bytes not shown here: open the file in a text editor to read it whole.)\n"},
        TextCase{"CutWithinTheFirstLine", "abcdef", 10,
                 "(10 more bytes not shown here: open the file in a text editor to read it whole.)\n"},
        TextCase{"Empty", "", -1, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane::ui
