// The file that a database is written to: a temporary file beside the
// target, there from the start, that replaces the target only when whole.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "JetTestTables.h"
#include "JetWriter.h"
#include "LibmdbReader.h"
#include "TempDir.h"

namespace kestrane::jet {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

mode_t PermissionsOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::vector<std::string> NamesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class KeepsPermissions : public ::testing::TestWithParam<mode_t> {};

// A database that only its owner may read stays so when it is rebuilt, and
// a shared one stays shared.
TEST_P(KeepsPermissions, OfTheDatabaseItReplaces) {
    TempDir dir;
    const std::string path = dir.File("lookup.mdb");
    WriteBytes(path, "old database");
    ASSERT_EQ(::chmod(path.c_str(), GetParam()), 0);
    WriteJet4Database(path, {testing::MixedTable("New", testing::GeneratedRows(2, 2))});
    EXPECT_EQ(PermissionsOf(path), GetParam());
    EXPECT_EQ(testing::UserTableNamesWithLibmdb(path), std::vector<std::string>{"New"});
}

INSTANTIATE_TEST_SUITE_P(Modes, KeepsPermissions, ::testing::Values(0600, 0640, 0444, 0664, 0755),
                         [](const auto& info) {
                             return "Mode0" + std::to_string(info.param >> 6) + std::to_string((info.param >> 3) & 7) +
                                    std::to_string(info.param & 7);
                         });

TEST(PendingDatabaseFile, NewDatabaseGetsTheUsualPermissions) {
    TempDir dir;
    const mode_t mask = ::umask(022);
    WriteJet4Database(dir.File("new.mdb"), {});
    ::umask(mask);
    EXPECT_EQ(PermissionsOf(dir.File("new.mdb")), 0644);
}

TEST(PendingDatabaseFile, StandsBesideTheTargetUntilItReplacesIt) {
    TempDir dir;
    const std::string path = dir.File("lookup.mdb");
    WriteBytes(path, "old database");
    PendingDatabaseFile file(path);
    EXPECT_EQ(std::filesystem::path(file.TemporaryPath()).parent_path(), dir.path());
    EXPECT_EQ(NamesIn(dir).size(), 2u);
    EXPECT_TRUE(std::filesystem::is_regular_file(file.TemporaryPath()));
    EXPECT_EQ(ReadBytes(path), "old database");

    WriteJet4Database(file, {});
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"lookup.mdb"});
    EXPECT_TRUE(testing::UserTableNamesWithLibmdb(path).empty());
    EXPECT_THROW(WriteJet4Database(file, {}), std::logic_error);
}

// One file, one owner: a copy or an assignment would remove the temporary
// file twice, or leave one behind.
static_assert(std::is_move_constructible_v<PendingDatabaseFile>);
static_assert(!std::is_copy_constructible_v<PendingDatabaseFile>);
static_assert(!std::is_copy_assignable_v<PendingDatabaseFile>);
static_assert(!std::is_move_assignable_v<PendingDatabaseFile>);

TEST(PendingDatabaseFile, LeavesNothingBehindWhenNotWritten) {
    TempDir dir;
    const std::string path = dir.File("lookup.mdb");
    WriteBytes(path, "old database");
    {
        PendingDatabaseFile file(path);
        PendingDatabaseFile moved(std::move(file));
        EXPECT_TRUE(std::filesystem::exists(moved.TemporaryPath()));
    }
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"lookup.mdb"});
    EXPECT_EQ(ReadBytes(path), "old database");
}

}  // namespace
}  // namespace kestrane::jet
