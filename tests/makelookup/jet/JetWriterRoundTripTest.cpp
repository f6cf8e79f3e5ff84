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

LibmdbTable WriteAndRead(const Table& table) {
    TempDir dir;
    const std::string path = dir.File("roundtrip.mdb");
    WriteJet4Database(path, {table});
    return ReadTableWithLibmdb(path, table.name);
}

void ExpectSameRows(const Table& written, const LibmdbTable& read) {
    EXPECT_EQ(read.declaredRowCount, written.rows.size());
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (std::size_t i = 0; i < written.rows.size(); ++i) {
        ASSERT_EQ(read.rows[i], written.rows[i]) << "row " << i + 1;
    }
}

struct RowCountCase {
    const char* label;
    int rows;
    std::size_t remarkLength;
    friend void PrintTo(const RowCountCase& c, std::ostream* out) { *out << c.label; }
};

class RowCountTest : public ::testing::TestWithParam<RowCountCase> {};

TEST_P(RowCountTest, EveryRowComesBackUnchanged) {
    const Table table = MixedTable("Stations", GeneratedRows(GetParam().rows, GetParam().remarkLength));
    ExpectSameRows(table, WriteAndRead(table));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RowCountTest,
                         ::testing::Values(RowCountCase{"Empty", 0, 10}, RowCountCase{"OneRow", 1, 10},
                                           RowCountCase{"OnePageFull", 150, 10},
                                           RowCountCase{"ThirtyThousandRows", 30000, 10},
                                           // About 16 rows per page: far beyond the 472
                                           // pages that an inline usage map describes.
                                           RowCountCase{"BeyondInlineUsageMap", 12000, 240}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JetWriterRoundTrip, ColumnsKeepNamesOrderAndTypes) {
    const LibmdbTable read = WriteAndRead(MixedTable("Stations", GeneratedRows(1, 3)));
    EXPECT_EQ(read.columnNames, (std::vector<std::string>{"Call", "Dxcc", "Remark"}));
    EXPECT_EQ(read.columnTypes, (std::vector<int>{kLibmdbText, kLibmdbLongInteger, kLibmdbText}));
}

TEST(JetWriterRoundTrip, NullIsToldApartFromEmptyTextAndZero) {
    const Table table = MixedTable("Nulls", testing::NullRows());
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, FullRangeOfLongIntegers) {
    const Table table = MixedTable("Numbers", testing::LongIntegerEdgeRows());
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, EveryLatin1ByteInText) {
    // One byte alone is stored as plain UCS-2, all bytes in one value in
    // the compressed form.
    const Table table = MixedTable("Latin1", testing::Latin1Rows());
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, QuotesAndSeparatorsInText) {
    const Table table = MixedTable("Quotes", testing::QuotedTextRows());
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, MaximumTextLength) {
    const Table table = MixedTable("Long", {{std::string(255, 'Z'), std::int32_t{1}, std::string(255, '\xE4')}});
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, TableOfLongIntegersOnly) {
    const Table table{"Numbers", {{"A", ColumnType::LongInteger}, {"B", ColumnType::LongInteger}},
                      {{std::int32_t{1}, Cell{}}, {Cell{}, std::int32_t{-2}}, {INT32_MIN, INT32_MAX}}};
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, TableOfTextOnly) {
    const Table table{"Words", {{"W", ColumnType::Text}}, {{std::string("one")}, {Cell{}}, {std::string("three")}}};
    ExpectSameRows(table, WriteAndRead(table));
}

TEST(JetWriterRoundTrip, SeveralTablesEachKeepTheirOwnRows) {
    TempDir dir;
    const std::string path = dir.File("several.mdb");
    const std::vector<Table> tables{MixedTable("First", GeneratedRows(3000, 100)),
                                    MixedTable("Second", GeneratedRows(2, 5)),
                                    MixedTable("Empty", {}),
                                    MixedTable("Third", GeneratedRows(700, 30))};
    WriteJet4Database(path, tables);

    EXPECT_EQ(testing::UserTableNamesWithLibmdb(path),
              (std::vector<std::string>{"First", "Second", "Empty", "Third"}));
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        ExpectSameRows(table, ReadTableWithLibmdb(path, table.name));
    }
}

TEST(JetWriterRoundTrip, ManyTablesNeedSeveralCatalogPages) {
    std::vector<Table> tables;
    for (int i = 0; i < 300; ++i) tables.push_back(MixedTable("Table" + std::to_string(i), GeneratedRows(i % 3, 4)));
    TempDir dir;
    const std::string path = dir.File("many.mdb");
    WriteJet4Database(path, tables);

    const std::vector<std::string> names = testing::UserTableNamesWithLibmdb(path);
    ASSERT_EQ(names.size(), tables.size());
    for (std::size_t i = 0; i < tables.size(); i += 37) {
        EXPECT_EQ(names[i], tables[i].name);
        ExpectSameRows(tables[i], ReadTableWithLibmdb(path, tables[i].name));
    }
}

TEST(JetWriterRoundTrip, ReplacesAnExistingFile) {
    TempDir dir;
    const std::string path = dir.File("replace.mdb");
    WriteJet4Database(path, {MixedTable("Old", GeneratedRows(500, 50))});
    const Table fresh = MixedTable("New", GeneratedRows(2, 2));
    WriteJet4Database(path, {fresh});

    EXPECT_EQ(testing::UserTableNamesWithLibmdb(path), std::vector<std::string>{"New"});
    ExpectSameRows(fresh, ReadTableWithLibmdb(path, "New"));
}

}  // namespace
}  // namespace kestrane::jet
