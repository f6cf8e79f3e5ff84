// The reader of lookup's calls, in process: lines come out the same however
// the bytes arrive, and a line keeps at most its first MiB.

#include "CallLineReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace kestrane::cli {
namespace {

// A gathered line: text holds at most kCap bytes, while length counts the whole line. For kCap + 5
// letters B, text has kCap bytes and length is kCap + 5.
struct Line {
    std::string text;
    std::size_t length;
    bool operator==(const Line&) const = default;
};

// Prints at most 20 bytes of the text, so a failed comparison of lines a MiB long stays readable.
void PrintTo(const Line& line, std::ostream* out) {
    *out << '"' << line.text.substr(0, 20) << (line.text.size() > 20 ? "..." : "") << "\" (" << line.length << ")";
}

constexpr std::size_t kCap = CallLineSplitter::kMaxLineBytes;

// Feeds input in pieces of piece bytes and gathers the lines.
std::vector<Line> Split(const std::string& input, std::size_t piece) {
    std::vector<Line> lines;
    const CallLineHandler gather = [&](const CallLine& line) {
        lines.push_back({std::string(line.text), line.length});
    };
    CallLineSplitter splitter;
    // substr clips the last piece to what is left, so the input need not be a multiple of piece.
    // Empty input skips the loop and goes straight to Finish.
    for (std::size_t at = 0; at < input.size(); at += piece) {
        splitter.Feed(std::string_view(input).substr(at, piece), gather);
    }
    // Finish hands over a last line that no line feed ended, such as W1AW alone. After a closing
    // line feed it must add no empty line.
    splitter.Finish(gather);
    return lines;
}

struct SplitCase {
    std::string name;
    std::string input;
    std::vector<Line> lines;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

const SplitCase kSplits[] = {
    {"Empty", "", {}},
    {"OneLineWithoutLineFeed", "W1AW", {{"W1AW", 4}}},
    {"EmptyLinesAndCarriageReturnsStay", "W1AW\r\n\nDL1ABC\n", {{"W1AW\r", 5}, {"", 0}, {"DL1ABC", 6}}},
    {"LineAtTheCap", std::string(kCap, 'A') + "\nW1AW\n", {{std::string(kCap, 'A'), kCap}, {"W1AW", 4}}},
    {"LineOverTheCap", std::string(kCap + 5, 'B') + "\nW1AW", {{std::string(kCap, 'B'), kCap + 5}, {"W1AW", 4}}},
    {"LastLineOverTheCap", "W1AW\n" + std::string(3 * kCap, 'C'), {{"W1AW", 4}, {std::string(kCap, 'C'), 3 * kCap}}},
};

class CallLineSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CallLineSplit, GivesTheSameLinesHoweverTheBytesArrive) {
    const SplitCase& split = GetParam();
    for (const std::size_t piece : {std::size_t{1} << 30, std::size_t{65536}, std::size_t{7}}) {
        EXPECT_EQ(Split(split.input, piece), split.lines) << "pieces of " << piece;
    }
    // Single bytes are tried on the short inputs only: the capped ones would need a million Feed
    // calls or more.
    if (split.input.size() < 100) {
        EXPECT_EQ(Split(split.input, 1), split.lines) << "byte by byte";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CallLineSplit, ::testing::ValuesIn(kSplits),
                         [](const auto& info) { return info.param.name; });

TEST(ReadCallLines, ReadsADescriptorToItsEndAndRunsAfterBlockForEachRead) {
    const testing::TempDir dir;
    std::string input;
    for (int i = 0; i < 20000; ++i) input += "W" + std::to_string(i) + "AW\n";
    const std::string path = dir.Write("calls.txt", input);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<std::string> lines;
    int blocks = 0;
    ReadCallLines(fd, [&](const CallLine& line) { lines.emplace_back(line.text); }, [&] { ++blocks; });
    ::close(fd);
    ASSERT_EQ(lines.size(), 20000u);
    EXPECT_EQ(lines.front(), "W0AW");
    EXPECT_EQ(lines.back(), "W19999AW");
    // One block for each read of up to 65536 bytes, the division rounded up for the last partial
    // one: the 168890 bytes here make 3. The read that finds the end of the file must not count.
    EXPECT_EQ(static_cast<std::size_t>(blocks), (input.size() + 65535) / 65536);
}

}  // namespace
}  // namespace kestrane::cli
