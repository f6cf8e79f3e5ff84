#include <filesystem>

#include <gtest/gtest.h>

#include "CurrentFolderScope.h"
#include "RunningProgram.h"
#include "TempDir.h"
#include "UserDataFolder.h"

namespace kestrane {
namespace {

using testing::FileExists;
using testing::TempDir;
using testing::WriteBytes;

TEST(InstalledData, LiesBesideTheProgramsFolderAsInstalled) {
    EXPECT_EQ(InstalledDataFolder("/usr/bin"), "/usr/share/kestrane2adif");
    EXPECT_EQ(InstalledDataFolder("/opt/moved/bin"), "/opt/moved/share/kestrane2adif");
    EXPECT_EQ(InstalledDataFolder(""), "");
}

// The build mirrors the installed tree, so a program of the build finds
// the data the build made.
TEST(InstalledData, TheRunningProgramsFolderLeadsToTheBuildsData) {
    EXPECT_TRUE(FileExists(InstalledDataFolder(RunningProgramFolder().path) + "/lookup.mdb"));
}

// Without a known installed data folder the user's folder is made, but
// nothing is copied: least of all the files of whatever folder is current.
TEST(InstalledData, AnUnknownInstalledFolderCopiesNothing) {
    TempDir dir;
    WriteBytes(dir.File("lookup.mdb"), "not the installed one");
    const testing::CurrentFolderScope inDir(dir.path());
    PrepareUserDataFolder(dir.File("user"), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("user")));
    EXPECT_FALSE(FileExists(dir.File("user/lookup.mdb")));
}

}  // namespace
}  // namespace kestrane
