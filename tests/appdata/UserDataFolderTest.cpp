#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "FileSizeLimit.h"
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

// What a folder holds, by name; nothing when it is not there.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every later start trusts a lookup.mdb that is there: a copy that the disk
// cannot take whole leaves none, nor a temporary file, and says why. The
// next start, with room again, copies it whole.
TEST(UserDataFolder, ACopyThatTheDiskCannotTakeWholeLeavesNoFileBehind) {
    TempDir dir;
    const std::string shared = dir.File("shared");
    const std::string user = dir.File("user");
    std::filesystem::create_directory(shared);
    std::string database(300 * 1024, '\0');
    for (std::size_t i = 0; i < database.size(); ++i) database[i] = static_cast<char>(i * 7 % 251);
    WriteBytes(shared + "/lookup.mdb", database);
    WriteBytes(shared + "/States.txt", "TX=TX\r\n");

    try {
        const testing::FileSizeLimit full(100 * 1024);
        PrepareUserDataFolder(user, shared);
        ADD_FAILURE() << "a copy cut short by the disk was taken for whole";
    } catch (const std::runtime_error& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(user + "/lookup.mdb\": File too large"), std::string::npos) << message;
    }
    EXPECT_EQ(NamesIn(user), std::vector<std::string>{});

    PrepareUserDataFolder(user, shared);
    EXPECT_TRUE(ReadBytes(user + "/lookup.mdb") == database);
    EXPECT_EQ(NamesIn(user), (std::vector<std::string>{"States.txt", "lookup.mdb"}));
}

}  // namespace
}  // namespace kestrane
