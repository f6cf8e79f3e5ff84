#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "TableStream.h"

namespace kestrane::lookup {
namespace {

std::string EncodeTables(const std::vector<TableData>& tables) {
    std::string answer = BeginTables();
    for (const TableData& table : tables) {
        const std::size_t rowCountAt = AppendTableHead(answer, table.name, table.columns);
        for (const Cell& cell : table.cells) AppendCell(answer, cell);
        PatchCount(answer, rowCountAt, table.RowCount());
    }
    PatchTableCount(answer, tables.size());
    return answer;
}

std::vector<TableData> SampleTables() {
    TableData alias{"Alias", {"pfx", "cid"}, {}};
    alias.cells = {Cell("DL"), Cell("DL"), std::nullopt, Cell(""), Cell(std::string_view("\0\xFF\"", 3)), Cell("X")};
    TableData countries{"C_List", {"CID", "ADIF"}, {}};
    TableData empty{"Empty", {"When"}, {}};
    countries.cells = {Cell("DL"), Cell("230")};
    return {alias, countries, empty};
}

void ExpectSameTables(const std::vector<TableData>& a, const std::vector<TableData>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t t = 0; t < a.size(); ++t) {
        EXPECT_EQ(a[t].name, b[t].name);
        ASSERT_EQ(a[t].columns.size(), b[t].columns.size());
        EXPECT_EQ(a[t].columns, b[t].columns);
        EXPECT_EQ(a[t].cells, b[t].cells);
    }
}

// The message of the DatabaseError that decoding answer throws; empty when
// it decodes.
std::string DecodeError(std::string_view answer) {
    try {
        DecodeTableAnswer(answer);
    } catch (const DatabaseError& error) {
        return error.what();
    }
    return "";
}

const std::string kMalformed = "the answer of the table reader is malformed";

TEST(TableStream, TablesAndFailuresComeBackAsSent) {
    ExpectSameTables(DecodeTableAnswer(EncodeTables(SampleTables())), SampleTables());
    EXPECT_EQ(DecodeError(EncodeReadFailure("its list of tables cannot be read")), "its list of tables cannot be read");
}

// A name is a text like any other: an empty one, which a damaged file's
// column or table may have, is sent as its length alone and comes back
// empty. The answers that are nothing but such names are the shortest
// there are, and the counts in front of them must allow for them.
TEST(TableStream, EmptyNamesComeBackEmpty) {
    const TableData smallest{"", {""}, {}};
    const std::vector<std::vector<TableData>> cases = {
        {TableData{"T", {""}, {Cell("x"), std::nullopt}}},
        {TableData{"T", {"a", ""}, {Cell(""), Cell("")}}, smallest},
        {TableData{"T", std::vector<std::string>(8, ""), {}}},
        {smallest, smallest, smallest},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string answer = EncodeTables(cases[i]);
        EXPECT_EQ(DecodeError(answer), "");
        if (DecodeError(answer).empty()) ExpectSameTables(DecodeTableAnswer(answer), cases[i]);
    }
}

TEST(TableStream, EveryShortenedOrLengthenedAnswerIsMalformed) {
    for (const std::string& answer : {EncodeTables(SampleTables()), EncodeReadFailure("broken")}) {
        for (std::size_t length = 0; length < answer.size(); ++length)
            EXPECT_EQ(DecodeError(answer.substr(0, length)), kMalformed) << length;
        EXPECT_EQ(DecodeError(answer + '\0'), kMalformed);
    }
}

std::string WithByte(std::string text, std::size_t at, char value) {
    text[at] = value;
    return text;
}

TEST(TableStream, ImpossibleContentIsMalformed) {
    const std::string valid = EncodeTables(SampleTables());
    // Offsets in the encoding of SampleTables: tag 0-3, table count 4-7,
    // name length 8-11 and "Alias" 12-16, column count 17-20, "pfx" with its
    // length 21-27 and its kind at 28.
    const std::vector<std::string> cases = {
        WithByte(valid, 0, 'X'),            // unknown tag
        WithByte(valid, 7, '\x7F'),         // table count far beyond the bytes
        WithByte(valid, 11, '\x7F'),        // name longer than the answer
        WithByte(valid, 17, '\0'),          // no columns at all
        WithByte(valid, 20, '\x40'),        // column count beyond the bytes
        EncodeTables({TableData{"T", {"c"}, {}}}).replace(22, 4, "\xFF\xFF\xFF\x7F"),  // rows beyond the bytes
        EncodeReadFailure(""),              // a failure without a reason
        std::string("KTB1\xFF\xFF\xFF\xFF", 8),
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(DecodeError(cases[i]), kMalformed) << i;

    std::string badCell = EncodeTables({TableData{"T", {"c"}, {Cell("x")}}});
    badCell[26] = '\x02';  // a cell tag other than NULL or text
    EXPECT_EQ(DecodeError(badCell), kMalformed);
}

}  // namespace
}  // namespace kestrane::lookup
