#include <filesystem>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "UserDataFolder.h"

namespace kestrane {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(UserDataFolder, FollowsTheXdgRules) {
    EXPECT_EQ(UserDataFolderPath("/data/home", "/home/ham"), "/data/home/kestrane2adif");
    EXPECT_EQ(UserDataFolderPath("", "/home/ham"), "/home/ham/.local/share/kestrane2adif");
    EXPECT_EQ(UserDataFolderPath(nullptr, "/home/ham"), "/home/ham/.local/share/kestrane2adif");
    EXPECT_EQ(UserDataFolderPath("relative/dir", "/home/ham"), "/home/ham/.local/share/kestrane2adif");
    EXPECT_EQ(UserDataFolderPath(nullptr, nullptr), "");
}

TEST(UserDataFolder, FirstStartCopiesTheSharedFilesAndLaterStartsKeepTheUsersOwn) {
    TempDir dir;
    const std::string shared = dir.File("shared");
    const std::string user = dir.File("user/kestrane2adif");
    std::filesystem::create_directory(shared);
    WriteBytes(shared + "/lookup.mdb", "shared lookup");
    WriteBytes(shared + "/States.txt", "TX=TX\r\n");

    PrepareUserDataFolder(user, shared);
    EXPECT_EQ(ReadBytes(user + "/lookup.mdb"), "shared lookup");
    EXPECT_EQ(ReadBytes(user + "/States.txt"), "TX=TX\r\n");

    WriteBytes(user + "/lookup.mdb", "refreshed by the user");
    std::filesystem::remove(user + "/States.txt");
    WriteBytes(shared + "/lookup.mdb", "newer shared lookup");
    PrepareUserDataFolder(user, shared);
    EXPECT_EQ(ReadBytes(user + "/lookup.mdb"), "refreshed by the user");
    EXPECT_EQ(ReadBytes(user + "/States.txt"), "TX=TX\r\n");
}

TEST(UserDataFolder, MissingSharedFilesAreSkippedAndAnUncreatableFolderIsAnError) {
    TempDir dir;
    PrepareUserDataFolder(dir.File("user"), dir.File("no-shared-folder"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("user")));
    EXPECT_FALSE(FileExists(dir.File("user/lookup.mdb")));

    WriteBytes(dir.File("a-file"), "");
    EXPECT_THROW(PrepareUserDataFolder(dir.File("a-file/user"), dir.File("shared")), std::runtime_error);
}

}  // namespace
}  // namespace kestrane
