// Writes databases with the Jet writer and reads them back through libmdb:
// every cell must come back exactly as written.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "JetTestTables.h"
#include "JetWriter.h"
#include "LibmdbReader.h"
#include "TempDir.h"

namespace kestrane::jet {
namespace {

using testing::GeneratedRows;
using testing::LibmdbTable;
using testing::MixedTable;
using testing::ReadTableWithLibmdb;
using testing::TempDir;

constexpr int kLibmdbLongInteger = 4;
constexpr int kLibmdbText = 10;

// The returned table owns its strings and rows, so it stays usable after the TempDir and the
// file's path go out of scope.
LibmdbTable WriteAndRead(const Table& table) {
    TempDir dir;
    const std::string path = dir.File("roundtrip.mdb");
    WriteJet4Database(path, {table});
    return ReadTableWithLibmdb(path, table.name);
}

// Checks the count stored in the table definition apart from the number of rows fetched, since
// either can be wrong alone. Cells compare by type as well as value, so NULL, empty text and zero
// all differ.
void ExpectSameRows(const Table& written, const LibmdbTable& read) {
    EXPECT_EQ(read.declaredRowCount, written.rows.size());
    // Must be fatal: the loop indexes read.rows by the written count. It leaves only this
    // function, not the calling test.
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (std::size_t i = 0; i < written.rows.size(); ++i) {
        // Stops at the first differing row, so a shifted table does not report thousands of
        // failures. The row number in the message counts from 1.
        ASSERT_EQ(read.rows[i], written.rows[i]) << "row " << i + 1;
    }
}

// One table written alone: its label names the case.
struct RoundTripCase {
    const char* label;
    // A plain function pointer, which the captureless lambdas below convert to. The table is built
    // when its test runs, not when the cases are registered.
    Table (*table)();
    // GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
    // bytes of the struct.
    friend void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.label; }
};

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTrip, EveryRowComesBackUnchanged) {
    const Table table = GetParam().table();
    ExpectSameRows(table, WriteAndRead(table));
}

// The last argument turns each label into the test name, so labels must be unique and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Tables, RoundTrip,
    ::testing::Values(
        RoundTripCase{"Empty", [] { return MixedTable("Stations", GeneratedRows(0, 10)); }},
        RoundTripCase{"OneRow", [] { return MixedTable("Stations", GeneratedRows(1, 10)); }},
        RoundTripCase{"OnePageFull", [] { return MixedTable("Stations", GeneratedRows(150, 10)); }},
        RoundTripCase{"ThirtyThousandRows", [] { return MixedTable("Stations", GeneratedRows(30000, 10)); }},
        // About 16 rows per page: far beyond the 472 pages that an inline
        // usage map describes.
        RoundTripCase{"BeyondInlineUsageMap", [] { return MixedTable("Stations", GeneratedRows(12000, 240)); }},
        // NULL is told apart from empty text and zero.
        RoundTripCase{"Nulls", [] { return MixedTable("Nulls", testing::NullRows()); }},
        RoundTripCase{"FullRangeOfLongIntegers", [] { return MixedTable("Numbers", testing::LongIntegerEdgeRows()); }},
        // One byte alone is stored as plain UCS-2, all bytes in one value in
        // the compressed form.
        RoundTripCase{"EveryLatin1ByteInText", [] { return MixedTable("Latin1", testing::Latin1Rows()); }},
        RoundTripCase{"QuotesAndSeparatorsInText", [] { return MixedTable("Quotes", testing::QuotedTextRows()); }},
        RoundTripCase{"MaximumTextLength",
                      [] {
                          // 0xE4 is one byte in Latin-1 but two in UTF-8, so libmdb returns 510
                          // bytes for the 255 characters of the last cell.
                          return MixedTable("Long",
                                            {{std::string(255, 'Z'), std::int32_t{1}, std::string(255, '\xE4')}});
                      }},
        RoundTripCase{"TableOfLongIntegersOnly",
                      [] {
                          // Without a Text column the rows hold fixed-size values only. NULL
                          // stands once in each column, so a value that slips into its neighbour's
                          // place shows up.
                          return Table{"Numbers",
                                       {{"A", ColumnType::LongInteger}, {"B", ColumnType::LongInteger}},
                                       {{std::int32_t{1}, Cell{}}, {Cell{}, std::int32_t{-2}}, {INT32_MIN, INT32_MAX}}};
                      }},
        RoundTripCase{"TableOfTextOnly",
                      [] {
                          // The counterpart without fixed-size columns; the NULL row in the middle
                          // has no content at all and must still be counted.
                          return Table{"Words",
                                       {{"W", ColumnType::Text}},
                                       {{std::string("one")}, {Cell{}}, {std::string("three")}}};
                      }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JetWriterRoundTrip, ColumnsKeepNamesOrderAndTypes) {
    const LibmdbTable read = WriteAndRead(MixedTable("Stations", GeneratedRows(1, 3)));
    EXPECT_EQ(read.columnNames, (std::vector<std::string>{"Call", "Dxcc", "Remark"}));
    EXPECT_EQ(read.columnTypes, (std::vector<int>{kLibmdbText, kLibmdbLongInteger, kLibmdbText}));
}

TEST(JetWriterRoundTrip, SeveralTablesEachKeepTheirOwnRows) {
    TempDir dir;
    const std::string path = dir.File("several.mdb");
    // The tables differ in size, and an empty one stands before the last, so rows credited to the
    // wrong table change a count or a cell.
    const std::vector<Table> tables{MixedTable("First", GeneratedRows(3000, 100)),
                                    MixedTable("Second", GeneratedRows(2, 5)),
                                    MixedTable("Empty", {}),
                                    MixedTable("Third", GeneratedRows(700, 30))};
    WriteJet4Database(path, tables);

    // The catalog must list the tables in the order they were written, the empty one included.
    EXPECT_EQ(testing::UserTableNamesWithLibmdb(path),
              (std::vector<std::string>{"First", "Second", "Empty", "Third"}));
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        ExpectSameRows(table, ReadTableWithLibmdb(path, table.name));
    }
}

TEST(JetWriterRoundTrip, ManyTablesNeedSeveralCatalogPages) {
    std::vector<Table> tables;
    // The row counts cycle through 0, 1 and 2, so empty tables are spread over the whole catalog.
    for (int i = 0; i < 300; ++i) tables.push_back(MixedTable("Table" + std::to_string(i), GeneratedRows(i % 3, 4)));
    TempDir dir;
    const std::string path = dir.File("many.mdb");
    WriteJet4Database(path, tables);

    const std::vector<std::string> names = testing::UserTableNamesWithLibmdb(path);
    // Fatal, because names is indexed by positions in tables below.
    ASSERT_EQ(names.size(), tables.size());
    // Samples nine tables, 0, 37, 74 and so on to 296, to save opening the file 300 times. As 37
    // leaves remainder 1 when divided by 3, the samples still cover tables with 0, 1 and 2 rows.
    for (std::size_t i = 0; i < tables.size(); i += 37) {
        EXPECT_EQ(names[i], tables[i].name);
        ExpectSameRows(tables[i], ReadTableWithLibmdb(path, tables[i].name));
    }
}

TEST(JetWriterRoundTrip, ReplacesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.File("replace.mdb");
    // The first file holds far more data than the second, so anything kept from it would show as
    // an extra table or wrong rows.
    WriteJet4Database(path, {MixedTable("Old", GeneratedRows(500, 50))});
    const Table fresh = MixedTable("New", GeneratedRows(2, 2));
    WriteJet4Database(path, {fresh});

    EXPECT_EQ(testing::UserTableNamesWithLibmdb(path), std::vector<std::string>{"New"});
    ExpectSameRows(fresh, ReadTableWithLibmdb(path, "New"));
}

}  // namespace
}  // namespace kestrane::jet
