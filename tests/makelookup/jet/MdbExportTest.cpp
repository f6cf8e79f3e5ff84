// The mdbtools command-line export reads the writer's files as well: it is
// what people reach for to inspect a lookup database by hand.

#include <string>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "JetWriter.h"
#include "TempDir.h"

namespace kestrane::jet {
namespace {

TEST(MdbExport, ExportsTheWrittenRowsAsCsv) {
    testing::TempDir dir;
    const std::string path = dir.File("export.mdb");
    const Table table{"Alias",
                      {{"pfx", ColumnType::Text}, {"cid", ColumnType::Text}, {"n", ColumnType::LongInteger}},
                      {{std::string("KH6"), std::string("KH6"), std::int32_t{110}},
                       {std::string("say \"hi\""), Cell{}, INT32_MIN},
                       {std::string("\xE9t\xE9,x"), std::string("*IT9"), Cell{}},
                       {std::string("3D2/c"), std::string("a;b"), INT32_MAX}}};
    WriteJet4Database(path, {table});

    // Text is quoted with inner quotes doubled, NULL is empty, and text
    // comes out as UTF-8.
    EXPECT_EQ(testing::RunToEnd({"mdb-export", path, "Alias"}, dir).out,
              "pfx,cid,n\n"
              "\"KH6\",\"KH6\",110\n"
              "\"say \"\"hi\"\"\",,-2147483648\n"
              "\"\xC3\xA9t\xC3\xA9,x\",\"*IT9\",\n"
              "\"3D2/c\",\"a;b\",2147483647\n");
}

TEST(MdbExport, ListsOnlyTheUserTables) {
    testing::TempDir dir;
    const std::string path = dir.File("tables.mdb");
    WriteJet4Database(path, {Table{"C_List", {{"CID", ColumnType::Text}}, {}},
                             Table{"Alias", {{"pfx", ColumnType::Text}}, {}}});
    EXPECT_EQ(testing::RunToEnd({"mdb-tables", "-1", path}, dir).out, "C_List\nAlias\n");
}

}  // namespace
}  // namespace kestrane::jet
