#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SystemFile.h"
#include "TempDir.h"
#include "TestName.h"
#include "TextLineReader.h"

namespace kestrane {
namespace {

// Reads the whole source the way a run does: a line for as long as the
// reader is not at its end.
std::vector<std::string> ReadAllLines(const std::string& bytes) {
    testing::TempDir dir;
    const std::string path = dir.File("source.txt");
    testing::WriteBytes(path, bytes);
    SystemFile source = SystemFile::OpenForReading(path, SystemFile::ReadLock::None);
    TextLineReader reader(source);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.emplace_back(reader.ReadLine().text);
    return lines;
}

struct LinesCase {
    std::string source;
    std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.source); }

class LineReading : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReading, GivesTheLines) { EXPECT_EQ(ReadAllLines(GetParam().source), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Sources, LineReading,
    ::testing::Values(
        LinesCase{"a\r\nb\r\n", {"a", "b"}},
        LinesCase{"a\nb", {"a", "b"}},
        LinesCase{"AB\rC\n", {"ABC"}},
        // Lines of nothing but bytes 0-32 are passed over.
        LinesCase{"a\r\n\r\n", {"a"}},
        LinesCase{"", {}},
        LinesCase{" \t\r\na\r\n  \r\n\r\nb", {"a", "b"}},
        LinesCase{std::string("\0\0\n a", 5), {" a"}},
        // A Ctrl-Z that only bytes 0-32 follow ends the data; any other is
        // dropped.
        LinesCase{"a\n\x1a", {"a"}},
        LinesCase{"a\x1a", {"a"}},
        LinesCase{"a\x1a  \r\n \x1a\r\n\x1a", {"a"}},
        LinesCase{"a\x1a  \r\nb", {"a  ", "b"}},
        // Several Ctrl-Z at the end, blanks and NUL bytes between them: the
        // data ends at the first.
        LinesCase{"ab\x1a \x1a", {"ab"}},
        LinesCase{"ac\x1a\0\x1a \x1a\r\n", {"ac"}},
        LinesCase{"ad\x1a e\x1a ", {"ad e"}},
        LinesCase{"a\nb\x1a" "c\nd\n", {"a", "bc", "d"}},
        LinesCase{"a\r\n\x1a" "b\r\n\x1a", {"a", "b"}},
        LinesCase{"\x1a" "a\n", {"a"}},
        LinesCase{std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
        // A byte-order mark goes at the start of the file only.
        LinesCase{"\xEF\xBB\xBF" "a\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
        LinesCase{"\xEF\xBB\xBF", {}},
        LinesCase{"\xEF\xBB\xBF\r\n", {}},
        LinesCase{"\xEF\xBB", {"\xEF\xBB"}},
        LinesCase{"\xEF\xBB\xBF\x1a" "a\n", {"a"}}),
    [](const auto& info) { return testing::TestNameOf(info.param.source); });

// A line end on either side of the reader's 64 KiB block, and one split
// between two blocks (CR in one, LF in the next). The first line is read
// before any block is; the long second line ends where the boundary falls.
TEST(TextLineReader, LineEndsAroundTheBlockBoundaryKeepEveryLineWhole) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (const std::string lineEnd : {"\r\n", "\n"}) {
        const std::string head = "head";
        for (std::size_t end = kBlock - 3; end <= kBlock + 1; ++end) {
            const std::string second((end - head.size() - lineEnd.size()), 'x');
            const std::string third = "third" + std::string(end % 7, 'y');
            EXPECT_EQ(ReadAllLines(head + lineEnd + second + lineEnd + third + lineEnd + "last"),
                      (std::vector<std::string>{head, second, third, "last"}))
                << "line end at " << end << (lineEnd.size() == 2 ? ", CR LF" : ", LF");
        }
    }
}

// A pipe hands over what has arrived: a byte-order mark may come in two
// reads, and the first line is still read without it.
TEST(TextLineReader, ByteOrderMarkSplitOverTwoReadsOfAPipeIsSkipped) {
    testing::TempDir dir;
    const std::string path = dir.File("source.txt");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    std::thread writer([&] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "\xEF", 1), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(::write(fd, "\xBB\xBF" "a\nb", 5), 5);
        ::close(fd);
    });
    SystemFile source = SystemFile::OpenForReading(path, SystemFile::ReadLock::None);
    TextLineReader reader(source);
    EXPECT_EQ(reader.ReadLine().text, "a");
    EXPECT_EQ(reader.ReadLine().text, "b");
    EXPECT_TRUE(reader.AtEnd());
    writer.join();
}

TEST(TextLineReader, ReadsLinesLongerThanItsBlock) {
    const std::string longLine(200'000, 'x');
    EXPECT_EQ(ReadAllLines(longLine + "\r\nshort"), (std::vector<std::string>{longLine, "short"}));
}

}  // namespace
}  // namespace kestrane
