// Tables that the format cannot hold are refused with a readable message,
// and no file is left behind.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "JetWriter.h"
#include "LibmdbReader.h"
#include "TempDir.h"

namespace kestrane::jet {
namespace {

Table OneColumnTable(std::string name, ColumnType type, std::vector<Row> rows) {
    return Table{std::move(name), {{"Value", type}}, std::move(rows)};
}

struct BadInputCase {
    const char* label;
    std::vector<Table> tables;
    const char* messagePart;
    friend void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.label; }
};

std::vector<BadInputCase> BadInputs() {
    return {
        {"EmptyTableName", {OneColumnTable("", ColumnType::Text, {})}, "1 to 64"},
        {"LongTableName", {OneColumnTable(std::string(65, 'T'), ColumnType::Text, {})}, "1 to 64"},
        {"DotInName", {OneColumnTable("a.b", ColumnType::Text, {})}, "does not allow"},
        {"ControlCharacterInName", {OneColumnTable("a\nb", ColumnType::Text, {})}, "does not allow"},
        {"SystemPrefix", {OneColumnTable("msysThing", ColumnType::Text, {})}, "reserved"},
        {"DuplicateTable",
         {OneColumnTable("Alias", ColumnType::Text, {}), OneColumnTable("ALIAS", ColumnType::Text, {})},
         "twice"},
        {"NoColumns", {Table{"T", {}, {}}}, "no columns"},
        {"DuplicateColumn", {Table{"T", {{"pfx", ColumnType::Text}, {"PFX", ColumnType::Text}}, {}}}, "twice"},
        {"TooFewCells", {Table{"T", {{"A", ColumnType::Text}, {"B", ColumnType::Text}}, {{std::string("a")}}}},
         "1 cells for 2 columns"},
        {"TooManyCells", {OneColumnTable("T", ColumnType::Text, {{std::string("a"), std::string("b")}})},
         "2 cells for 1 columns"},
        {"NumberInTextColumn", {OneColumnTable("T", ColumnType::Text, {{std::int32_t{1}}})}, "text or NULL"},
        {"TextInLongColumn", {OneColumnTable("T", ColumnType::LongInteger, {{std::string("1")}})},
         "number or NULL"},
        {"TextTooLong", {OneColumnTable("T", ColumnType::Text, {{std::string(256, 'x')}})}, "255"},
    };
}

class BadInputTest : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInputTest, IsRefusedWithAMessageAndWritesNoFile) {
    testing::TempDir dir;
    const std::string path = dir.File("bad.mdb");
    try {
        WriteJet4Database(path, GetParam().tables);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
    EXPECT_FALSE(testing::FileExists(path));
    EXPECT_FALSE(testing::FileExists(path + ".partial"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTest, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.label); });

std::vector<Column> DistinctColumns(int count) {
    std::vector<Column> columns;
    for (int i = 0; i < count; ++i) columns.push_back({"Column" + std::to_string(i), ColumnType::Text});
    return columns;
}

TEST(JetWriterValidation, DefinitionLargerThanAPageIsRefused) {
    testing::TempDir dir;
    EXPECT_THROW(WriteJet4Database(dir.File("wide.mdb"), {Table{"Wide", DistinctColumns(200), {}}}),
                 std::runtime_error);
    EXPECT_FALSE(testing::FileExists(dir.File("wide.mdb")));
}

TEST(JetWriterValidation, RowLargerThanAPageIsRefusedNamingTheRow) {
    // Text with a NUL byte stays two bytes per character: 10 x 510 bytes.
    Row row(10, Cell{std::string(255, '\0')});
    testing::TempDir dir;
    try {
        WriteJet4Database(dir.File("big.mdb"), {Table{"Big", DistinctColumns(10), {Row(10, Cell{}), row}}});
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("row 2"), std::string::npos) << error.what();
    }
}

TEST(JetWriterValidation, UnwritableFolderGivesAnError) {
    testing::TempDir dir;
    EXPECT_THROW(WriteJet4Database(dir.File("missing-folder/x.mdb"), {}), std::runtime_error);
}

TEST(JetWriterValidation, DatabaseWithoutTablesIsValid) {
    testing::TempDir dir;
    const std::string path = dir.File("none.mdb");
    WriteJet4Database(path, {});
    EXPECT_TRUE(testing::UserTableNamesWithLibmdb(path).empty());
}

}  // namespace
}  // namespace kestrane::jet
