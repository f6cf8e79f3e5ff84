#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "DbEngine.h"
#include "FileLock.h"
#include "LookupFixture.h"
#include "Statement.h"

namespace kestrane::lookup {
namespace {

using testing::AliasRow;
using testing::AliasTable;
using testing::CountryTable;
using testing::ReadBytes;
using testing::SomeCountries;
using testing::TempDir;
using testing::WriteLookup;
using testing::WriteSomeLookup;

Database Open(const std::string& path, const std::shared_ptr<FileLockRegistry>& locks = nullptr) {
    return DbEngine::Create(locks).OpenDatabase(path, LockMode::Exclusive, Access::ReadWrite, ";pwd=");
}

std::string EveryByteButNul() {
    std::string bytes;
    for (int b = 1; b <= 255; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(JetFile, ValuesComeBackAsWritten) {
    const TempDir folder;
    jet::Table values{"Values", {{"Tag", jet::ColumnType::Text}, {"Text", jet::ColumnType::Text},
                                 {"Number", jet::ColumnType::LongInteger}}, {}};
    values.rows = {
        {std::string("null"), std::monostate{}, std::monostate{}},
        {std::string("empty"), std::string(), std::int32_t{0}},
        {std::string("bytes"), EveryByteButNul(), std::numeric_limits<std::int32_t>::min()},
        {std::string("quotes"), std::string("\"'\"\"; --"), std::numeric_limits<std::int32_t>::max()},
    };
    const Database db = Open(WriteLookup(folder, {values}));
    const Recordset result = db.OpenRecordSet("Select * from Values");
    ASSERT_EQ(result.RecordCount(), 4);
    const std::vector<std::tuple<std::string, Cell, Cell>> expected = {
        {"null", std::nullopt, std::nullopt},
        {"empty", Cell(""), Cell("0")},
        {"bytes", Cell(EveryByteButNul()), Cell("-2147483648")},
        {"quotes", Cell("\"'\"\"; --"), Cell("2147483647")},
    };
    for (const auto& [tag, text, number] : expected) {
        SCOPED_TRACE(tag);
        result.FindFirst("Tag = " + QuoteLiteral(tag));
        ASSERT_FALSE(result.NoMatch());
        EXPECT_EQ(result.Fields("Text").value(), text);
        EXPECT_EQ(result.Fields("Number").value(), number);
    }
}

TEST(JetFile, ManyRowsAreAllReadAndFoundIgnoringCase) {
    const TempDir folder;
    std::vector<AliasRow> aliases;
    for (int i = 0; i < 30000; ++i) aliases.push_back({"p" + std::to_string(i), "C" + std::to_string(i % 400)});
    const Database db = Open(WriteLookup(folder, {AliasTable(aliases), CountryTable(SomeCountries())}));
    const Recordset all = db.OpenRecordSet("Select * from alias");
    EXPECT_EQ(all.RecordCount(), 30000);  // before any MoveLast
    all.MoveLast();
    EXPECT_EQ(all.Fields("pfx").value(), "p29999");

    const Recordset one = db.OpenRecordSet("Select * from Alias where pfx = \"P12345\" order by cid, pfx");
    ASSERT_EQ(one.RecordCount(), 1);
    EXPECT_EQ(one.Fields("cid").value(), "C345");
}

TEST(JetFile, AnOpenDatabaseKeepsOtherProgramsOutUntilClosed) {
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    const auto locks = std::make_shared<FileLockRegistry>();
    const Database first = Open(path, locks);
    const Database again = Open(path, locks);  // the same program may open it again
    EXPECT_EQ(again.OpenRecordSet("Select * from C_List").RecordCount(), 5);

    const int outsider = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(outsider, 0);
    EXPECT_NE(::flock(outsider, LOCK_SH | LOCK_NB), 0);
    EXPECT_THROW(Open(path), DatabaseError);  // an engine of another program
    first.Close();
    again.Close();
    EXPECT_EQ(::flock(outsider, LOCK_SH | LOCK_NB), 0);
    ::close(outsider);
}

// The message of the DatabaseError that action throws; empty when it
// throws none. Any other exception, or a crash, fails the test.
std::string DatabaseErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.what();
    }
    return "";
}

bool SaysDamaged(const std::string& message) { return message.find("is damaged or not a database") != std::string::npos; }

constexpr std::size_t kPageSize = 4096;

// libmdb dereferences a null pointer when a table's usage map points to a
// row that its page does not have; found by the open-path fuzzer. Only the
// reader process may die of it.
std::string UsageMapPointingNowhere(std::string bytes) {
    constexpr std::size_t kUsageMapRow = 0x37;  // in a Jet 4 table definition page
    std::size_t definition = 3;                 // pages 0 to 2: header and catalog
    while ((definition + 1) * kPageSize <= bytes.size() && bytes[definition * kPageSize] != '\x02') ++definition;
    if (definition * kPageSize >= bytes.size()) return "";
    bytes[definition * kPageSize + kUsageMapRow] = static_cast<char>(246);
    return bytes;
}

TEST(JetFile, DamagedFilesGiveAnErrorNeverACrash) {
    const TempDir folder;
    const std::string good = ReadBytes(WriteSomeLookup(folder, "good.mdb"));
    ASSERT_GT(good.size(), 4u * kPageSize);
    std::string noCatalogDefinition = good;
    noCatalogDefinition.replace(2 * kPageSize, kPageSize, std::string(kPageSize, '\xFF'));
    std::string noCatalogRows = good;
    noCatalogRows.replace(good.size() - kPageSize, kPageSize, std::string(kPageSize, '\0'));
    const std::string crashesLibmdb = UsageMapPointingNowhere(good);
    ASSERT_FALSE(crashesLibmdb.empty()) << "no table definition page";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"first page only", good.substr(0, kPageSize)},
        {"cut in the catalog definition", good.substr(0, 2 * kPageSize + 100)},
        {"catalog definition overwritten", noCatalogDefinition},
        {"catalog rows overwritten", noCatalogRows},
        {"usage map points to a missing row", crashesLibmdb},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.Write("damaged.mdb", bytes);
        const std::string message = DatabaseErrorOf([&] { Open(path); });
        EXPECT_TRUE(SaysDamaged(message)) << (message.empty() ? "opened" : message);
    }
}

TEST(JetFile, AnyOverwrittenPageGivesAnErrorOrTheTablesNeverACrash) {
    const TempDir folder;
    const std::string good = ReadBytes(WriteSomeLookup(folder, "good.mdb"));
    for (std::size_t page = 1; page < good.size() / kPageSize; ++page) {
        for (const char filler : {'\0', '\xFF', '\x55'}) {
            std::string damaged = good;
            damaged.replace(page * kPageSize + 16, kPageSize - 16, std::string(kPageSize - 16, filler));
            const std::string path = folder.Write("damaged.mdb", damaged);
            const std::string message = DatabaseErrorOf([&] {
                const Database db = Open(path);
                db.OpenRecordSet("Select * from C_List").RecordCount();
            });
            // An error is a fine answer, if it says what is wrong.
            if (!message.empty()) {
                EXPECT_TRUE(SaysDamaged(message) || message.find("has no table named C_List") != std::string::npos)
                    << "page " << page << ": " << message;
            }
        }
    }
}

}  // namespace
}  // namespace kestrane::lookup
