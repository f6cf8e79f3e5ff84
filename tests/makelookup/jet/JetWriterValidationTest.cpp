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

// Jet declares a Text column 255 characters long: readers take no more.
TEST(JetWriterValidation, TextLongerThan255IsRefusedNamingItsPlaceAndWritesNoFile) {
    testing::TempDir dir;
    const std::string path = dir.File("bad.mdb");
    const Table table{"T", {{"Key", ColumnType::Text}, {"Value", ColumnType::Text}},
                      {{std::string(255, 'x'), Cell{}}, {std::string("a"), std::string(256, 'x')}}};
    try {
        WriteJet4Database(path, {table});
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "table \"T\", row 2, column \"Value\": text longer than 255 characters");
    }
    EXPECT_FALSE(testing::FileExists(path));
}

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
