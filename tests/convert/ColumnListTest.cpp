#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ColumnList.h"
#include "TestName.h"

namespace kestrane {
namespace {

std::vector<std::string> Split(std::string_view line) {
    ColumnList columns;
    columns.Split(line);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < columns.size(); ++i) result.emplace_back(columns[i]);
    return result;
}

struct SplitCase {
    std::string line;
    std::vector<std::string> columns;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.line); }

class ColumnSplitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ColumnSplitting, GivesTheColumns) { EXPECT_EQ(Split(GetParam().line), GetParam().columns); }

INSTANTIATE_TEST_SUITE_P(
    Lines, ColumnSplitting,
    ::testing::Values(
        SplitCase{"A,B,C", {"A", "B", "C"}},
        SplitCase{"A, B ,C", {"A", "B", "C"}},
        SplitCase{"A,Joe Smith,C", {"A", "Joe", "Smith", "C"}},
        SplitCase{"A,,C", {"A", "", "C"}},
        SplitCase{",A", {"", "A"}},
        SplitCase{"A,", {"A", ""}},
        // Only a comma that is the very last byte adds an empty column.
        SplitCase{"A, ", {"A"}},
        SplitCase{"  \t A,B", {"A", "B"}},
        SplitCase{"\"Joe Smith\",B", {"Joe Smith", "B"}},
        SplitCase{"\"say \"\"hi\"\"\",B", {"say \"hi\"", "B"}},
        SplitCase{"\"AB\"CD", {"AB", "CD"}},
        // Columns with doubled quotes side by side, and one cut short by the
        // end of the text.
        SplitCase{"\"a\"\"b\",\"c\"\"d\",\"\"\"\",x,\"e\"\"", {"a\"b", "c\"d", "\"", "x", "e\""}},
        SplitCase{"\"AB", {"AB"}},
        SplitCase{"A\"B", {"A\"B"}},
        SplitCase{"\" padded \" , x", {" padded ", "x"}},
        SplitCase{"\"\",B", {"", "B"}},
        // The text ends at the first NUL.
        SplitCase{std::string("A,B\0,C", 6), {"A", "B"}},
        // Bytes of 128 and above are text, not blanks.
        SplitCase{"J\xF6rg,\xA0x", {"J\xF6rg", "\xA0x"}},
        SplitCase{"", {}},
        SplitCase{" \t\x1f", {}}),
    [](const auto& info) { return testing::TestNameOf(info.param.line); });

TEST(ColumnList, ReuseDropsTheColumnsOfTheLineBefore) {
    ColumnList columns;
    columns.Split("A,B,C,D");
    columns.Split("x,");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], "x");
    EXPECT_EQ(columns[1], "");
}

// Columns past the kept ones still count, and a long column in one line
// leaves the next lines right.
TEST(ColumnList, CountsEveryColumnAndKeepsTheFirstOnes) {
    ColumnList columns;
    std::string line;
    for (int i = 0; i < 100; ++i) line += "c" + std::to_string(i) + (i == 70 ? std::string(100000, 'x') : "") + ",";
    line += "\"a column past the kept ones, \"\"quoted\"\", with a comma\"";
    columns.Split(line);
    ASSERT_EQ(columns.size(), 101u);
    for (std::size_t i = 0; i < ColumnList::kKeptColumns; ++i) EXPECT_EQ(columns[i], "c" + std::to_string(i));
    // The columns are views of the line, which must outlive them.
    const std::string longLine = std::string(200000, 'y') + ",\"q\"\"\"";
    columns.Split(longLine);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], std::string(200000, 'y'));
    EXPECT_EQ(columns[1], "q\"");
    columns.Split("a,b");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0], "a");
    EXPECT_EQ(columns[1], "b");
}

}  // namespace
}  // namespace kestrane
