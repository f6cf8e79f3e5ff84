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

void ExpectAllEmpty(const LookupConnection& lookup) {
    EXPECT_TRUE(lookup.Engine().IsEmpty());
    EXPECT_TRUE(lookup.Db().IsEmpty());
    EXPECT_TRUE(lookup.AliasSet().IsEmpty());
    EXPECT_TRUE(lookup.CountrySet().IsEmpty());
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
        // Both results stay open, whatever they hold.
        EXPECT_FALSE(lookup.Engine().IsEmpty());
        EXPECT_FALSE(lookup.Db().IsEmpty());
        EXPECT_EQ(lookup.AliasSet().RecordCount(), static_cast<std::int64_t>(c.aliases.size()));
        EXPECT_EQ(lookup.CountrySet().RecordCount(), static_cast<std::int64_t>(c.countries.size()));
        lookup.CloseLookup();
        ExpectAllEmpty(lookup);
    }
}

TEST(LookupConnection, TheResolverCanQueryReplaceAndSearch) {
    const TempDir folder;
    WriteSomeLookup(folder);
    LookupConnection lookup(folder.path().string());
    ASSERT_TRUE(lookup.OpenLookup().Available());
    lookup.SetAliasSet(lookup.Db().OpenRecordSet("Select * from Alias where pfx = \"VP2E\" order by cid, pfx"));
    ASSERT_EQ(lookup.AliasSet().RecordCount(), 2);  // the full count, before MoveLast
    const std::optional<std::string> cid = lookup.AliasSet().Fields("cid").value();
    ASSERT_EQ(cid, "VP2E");
    lookup.CountrySet().FindFirst("CID = \"vp2e\"");
    ASSERT_FALSE(lookup.CountrySet().NoMatch());
    EXPECT_EQ(lookup.CountrySet().Fields("ADIF").value(), "12");
}

TEST(LookupConnection, AFileThatCannotBeOpenedIsReportedWithTheEngineMessage) {
    const TempDir folder;
    LookupConnection absent(folder.path().string());
    const LookupOpenResult missing = absent.OpenLookup();
    EXPECT_EQ(missing.status, LookupStatus::OpenFailed);
    EXPECT_TRUE(Contains(missing.message, folder.File("lookup.mdb"))) << missing.message;
    EXPECT_FALSE(absent.Engine().IsEmpty());  // the new engine stays
    EXPECT_TRUE(absent.Db().IsEmpty());
    EXPECT_TRUE(absent.AliasSet().IsEmpty());

    const std::string good = WriteSomeLookup(folder, "good.mdb");
    const std::uintmax_t size = std::filesystem::file_size(good);
    std::filesystem::copy_file(good, folder.File("lookup.mdb"));
    std::filesystem::resize_file(folder.File("lookup.mdb"), size / 2);
    LookupConnection truncated(folder.path().string());
    const LookupOpenResult damaged = truncated.OpenLookup();
    EXPECT_EQ(damaged.status, LookupStatus::OpenFailed);
    EXPECT_TRUE(Contains(damaged.message, "damaged")) << damaged.message;
}

TEST(LookupConnection, AMissingTableFailsTheOpenAndLeavesNothingOpen) {
    const TempDir folder;
    WriteLookup(folder, {AliasTable(SomeAliases())});
    LookupConnection lookup(folder.path().string());
    const LookupOpenResult failed = lookup.OpenLookup();
    EXPECT_EQ(failed.status, LookupStatus::OpenFailed);
    EXPECT_TRUE(Contains(failed.message, "C_List")) << failed.message;
    EXPECT_TRUE(Contains(failed.message, lookup.DatabasePath())) << failed.message;
    EXPECT_TRUE(lookup.Db().IsEmpty());
    EXPECT_TRUE(lookup.AliasSet().IsEmpty());
    EXPECT_TRUE(lookup.CountrySet().IsEmpty());
    // The file is no longer held: another program may open it at once.
    LookupConnection otherProgram(folder.path().string());
    EXPECT_FALSE(Contains(otherProgram.OpenLookup().message, "in use"));
}

TEST(LookupConnection, CloseLookupClosesTheDatabaseAndIsHarmlessWhenClosed) {
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    LookupConnection lookup(folder.path().string());
    lookup.CloseLookup();  // nothing open
    ExpectAllEmpty(lookup);

    ASSERT_TRUE(lookup.OpenLookup().Available());
    const Recordset keptByOthers = lookup.CountrySet();
    lookup.CloseLookup();
    ExpectAllEmpty(lookup);
    EXPECT_THROW(keptByOthers.RecordCount(), DatabaseError);  // its database was closed
    lookup.CloseLookup();  // twice in a row
    ExpectAllEmpty(lookup);

    const int outsider = ::open(path.c_str(), O_RDONLY);
    EXPECT_EQ(::flock(outsider, LOCK_EX | LOCK_NB), 0);  // the lock went with the close
    ::close(outsider);
}

TEST(LookupConnection, OpeningAgainReplacesEverythingWithoutClosing) {
    const TempDir folder;
    WriteSomeLookup(folder);
    LookupConnection lookup(folder.path().string());
    ASSERT_TRUE(lookup.OpenLookup().Available());
    const Database first = lookup.Db();
    const Recordset firstAliases = lookup.AliasSet();
    ASSERT_TRUE(lookup.OpenLookup().Available());  // the program's own lock does not block it
    EXPECT_EQ(firstAliases.RecordCount(), 5);        // not closed

    std::filesystem::remove(folder.File("lookup.mdb"));
    const LookupOpenResult failed = lookup.OpenLookup();
    EXPECT_EQ(failed.status, LookupStatus::OpenFailed);
    EXPECT_EQ(lookup.AliasSet().RecordCount(), 5);  // what the references held stays
    EXPECT_EQ(lookup.CountrySet().RecordCount(), 5);
    EXPECT_FALSE(lookup.Db().IsEmpty());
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
            if (LoadTablesIsolated(fd, path, limits).size() == 2) ++loaded;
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
