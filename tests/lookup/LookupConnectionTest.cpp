#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "IsolatedTableLoad.h"
#include "LookupConnection.h"
#include "LookupFixture.h"

namespace kestrane::lookup {
namespace {

using testing::AliasRow;
using testing::AliasTable;
using testing::CountryRow;
using testing::CountryTable;
using testing::SomeAliases;
using testing::SomeCountries;
using testing::TempDir;
using testing::WriteLookup;
using testing::WriteSomeLookup;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether another program could open the file now.
bool FreeForOthers(const std::string& path) {
    const int outsider = ::open(path.c_str(), O_RDONLY);
    const bool free = outsider >= 0 && ::flock(outsider, LOCK_EX | LOCK_NB) == 0;
    if (outsider >= 0) ::close(outsider);
    return free;
}

struct TableCase {
    std::string name;
    std::vector<AliasRow> aliases;
    std::vector<CountryRow> countries;
    LookupStatus expected;
};

TEST(LookupConnection, AvailableOnlyWhenBothTablesHoldRows) {
    const std::vector<TableCase> cases = {
        {"both hold rows", SomeAliases(), SomeCountries(), LookupStatus::Available},
        {"Alias empty", {}, SomeCountries(), LookupStatus::TableEmpty},
        {"C_List empty", SomeAliases(), {}, LookupStatus::TableEmpty},
        {"both empty", {}, {}, LookupStatus::TableEmpty},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir folder;
        WriteLookup(folder, {AliasTable(c.aliases), CountryTable(c.countries)});
        LookupConnection lookup(folder.path().string());
        const LookupOpenResult result = lookup.OpenLookup();
        EXPECT_EQ(result.status, c.expected);
        EXPECT_EQ(result.Available(), c.expected == LookupStatus::Available);
        EXPECT_TRUE(result.message.empty());
        // The database stays open, whatever its tables hold.
        ASSERT_TRUE(lookup.IsOpen());
        EXPECT_EQ(lookup.Tables().AliasRowCount(), c.aliases.size());
        EXPECT_EQ(lookup.Tables().CountryRowCount(), c.countries.size());
        lookup.CloseLookup();
        EXPECT_FALSE(lookup.IsOpen());
    }
}

TEST(LookupConnection, AFileThatCannotBeOpenedIsReportedWithItsReason) {
    const TempDir folder;
    LookupConnection absent(folder.path().string());
    const LookupOpenResult missing = absent.OpenLookup();
    EXPECT_EQ(missing.status, LookupStatus::OpenFailed);
    EXPECT_TRUE(Contains(missing.message, folder.File("lookup.mdb"))) << missing.message;
    EXPECT_FALSE(absent.IsOpen());

    const std::string good = WriteSomeLookup(folder, "good.mdb");
    const std::uintmax_t size = std::filesystem::file_size(good);
    std::filesystem::copy_file(good, folder.File("lookup.mdb"));
    std::filesystem::resize_file(folder.File("lookup.mdb"), size / 2);
    LookupConnection truncated(folder.path().string());
    const LookupOpenResult damaged = truncated.OpenLookup();
    EXPECT_EQ(damaged.status, LookupStatus::OpenFailed);
    EXPECT_TRUE(Contains(damaged.message, "damaged")) << damaged.message;
}

// A database without one of the tables or columns that the lookup reads
// fails when it opens, not at the first call, and the message names what
// is missing.
TEST(LookupConnection, AMissingTableOrColumnFailsTheOpenAndLeavesNothingOpen) {
    const jet::Table aliasWithoutCid{"Alias", {{"pfx", jet::ColumnType::Text}, {"country", jet::ColumnType::Text}}, {}};
    const jet::Table aliasWithoutPfx{"Alias", {{"prefix", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
    const jet::Table countriesWithoutAdif{"C_List", {{"CID", jet::ColumnType::Text}, {"Name", jet::ColumnType::Text}}, {}};
    const jet::Table countriesWithoutCid{"C_List", {{"ID", jet::ColumnType::Text}, {"ADIF", jet::ColumnType::Text}}, {}};
    const jet::Table exactWithoutCall{"Exact", {{"calls", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
    const jet::Table exactWithoutCid{"Exact", {{"call", jet::ColumnType::Text}}, {}};
    // A damaged file's column may have lost its name: it is a column named
    // "", which names no column that the lookup reads.
    const jet::Table aliasWithUnnamedPfx{"Alias", {{"", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
    const struct {
        std::vector<jet::Table> tables;
        std::string missing;
    } cases[] = {
        {{AliasTable(SomeAliases())}, "no table named C_List"},
        {{CountryTable(SomeCountries())}, "no table named Alias"},
        {{aliasWithoutCid, CountryTable(SomeCountries())}, "Table Alias has no field named cid"},
        {{aliasWithoutPfx, CountryTable(SomeCountries())}, "Table Alias has no field named pfx"},
        {{aliasWithUnnamedPfx, CountryTable(SomeCountries())}, "Table Alias has no field named pfx"},
        {{AliasTable(SomeAliases()), countriesWithoutAdif}, "Table C_List has no field named ADIF"},
        {{AliasTable(SomeAliases()), countriesWithoutCid}, "Table C_List has no field named CID"},
        {{AliasTable(SomeAliases()), CountryTable(SomeCountries()), exactWithoutCall}, "Table Exact has no field named call"},
        {{AliasTable(SomeAliases()), CountryTable(SomeCountries()), exactWithoutCid}, "Table Exact has no field named cid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        const TempDir folder;
        const std::string path = WriteLookup(folder, c.tables);
        LookupConnection lookup(folder.path().string());
        const LookupOpenResult failed = lookup.OpenLookup();
        EXPECT_EQ(failed.status, LookupStatus::OpenFailed);
        EXPECT_TRUE(Contains(failed.message, c.missing)) << failed.message;
        EXPECT_TRUE(Contains(failed.message, lookup.DatabasePath())) << failed.message;
        EXPECT_FALSE(lookup.IsOpen());
        // The file is no longer held: another program may open it at once.
        EXPECT_TRUE(FreeForOthers(path));
    }
}

TEST(LookupConnection, CloseLookupClosesTheDatabaseAndIsHarmlessWhenClosed) {
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    LookupConnection lookup(folder.path().string());
    lookup.CloseLookup();  // nothing open
    EXPECT_FALSE(lookup.IsOpen());

    ASSERT_TRUE(lookup.OpenLookup().Available());
    EXPECT_FALSE(FreeForOthers(path));
    lookup.CloseLookup();
    EXPECT_FALSE(lookup.IsOpen());
    EXPECT_TRUE(FreeForOthers(path));  // the lock went with the close
    lookup.CloseLookup();  // twice in a row
    EXPECT_FALSE(lookup.IsOpen());
}

TEST(LookupConnection, OpeningAgainReplacesEverythingWithoutClosing) {
    const TempDir folder;
    WriteSomeLookup(folder);
    const std::string path = folder.File("lookup.mdb");
    LookupConnection lookup(folder.path().string());
    ASSERT_TRUE(lookup.OpenLookup().Available());
    ASSERT_TRUE(lookup.OpenLookup().Available());  // the program's own lock does not block it
    EXPECT_FALSE(FreeForOthers(path));

    std::filesystem::rename(path, folder.File("kept.mdb"));
    const LookupOpenResult failed = lookup.OpenLookup();
    EXPECT_EQ(failed.status, LookupStatus::OpenFailed);
    ASSERT_TRUE(lookup.IsOpen());  // what was open stays
    EXPECT_EQ(lookup.Tables().AliasRowCount(), 5u);
    EXPECT_EQ(lookup.Tables().CountryRowCount(), 5u);
    EXPECT_FALSE(FreeForOthers(folder.File("kept.mdb")));  // and so does its lock
}

TEST(LookupConnection, ADatabaseLockedByAnotherProgramCannotBeOpened) {
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        LookupConnection otherProgram(folder.path().string());
        const bool opened = otherProgram.OpenLookup().Available();
        (void)!::write(ready[1], opened ? "O" : "-", 1);
        ::pause();
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    LookupConnection lookup(folder.path().string());
    const LookupOpenResult result = lookup.OpenLookup();
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ASSERT_EQ(answer, 'O');
    EXPECT_EQ(result.status, LookupStatus::OpenFailed);
    EXPECT_TRUE(Contains(result.message, "in use by another program")) << result.message;
}

}  // namespace
}  // namespace kestrane::lookup

namespace kestrane::lookup {
namespace {

// The table reader must be a fresh program, not a bare copy of this one: a
// copy made while another thread holds the environment's lock (setenv, here
// in a tight loop) or malloc's would wait forever for it, and the open
// would end, much later, as a "damaged" database.
TEST(TableReader, StartsAfreshWhileAnotherThreadHoldsLocks) {
    const TempDir folder;
    WriteLookup(folder, {AliasTable(SomeAliases()), CountryTable(SomeCountries())});
    const std::string path = folder.File("lookup.mdb");
    std::atomic<bool> stop{false};
    std::thread busy([&stop] {
        for (unsigned i = 0; !stop.load(std::memory_order_relaxed); ++i) {
            ::setenv("KESTRANE_TEST_BUSY", (i % 2 != 0) ? "a-longer-value" : "b", 1);
        }
    });
    ReaderLimits limits;
    limits.wallTime = std::chrono::seconds(10);
    int loaded = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        try {
            if (LoadTablesIsolated(fd, path, limits).tables.size() == 2) ++loaded;
        } catch (const DatabaseError& error) {
            ADD_FAILURE() << error.what();
        }
        ::close(fd);
    }
    stop = true;
    busy.join();
    EXPECT_EQ(loaded, 20);
}

}  // namespace
}  // namespace kestrane::lookup
