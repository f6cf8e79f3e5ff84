// The file that takes its path only once it is whole, where nothing stands
// yet: what the per-user data folder's copies are made with.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PendingFile.h"
#include "TempDir.h"

namespace kestrane {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::vector<std::string> NamesIn(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PendingFile, TakesAFreeNameOnlyOnceWhole) {
    TempDir dir;
    const std::string target = dir.File("lookup.mdb");
    PendingFile copy(target);
    copy.Write("first half, ");
    EXPECT_FALSE(FileExists(target)) << "half a file under the name";
    copy.Write("second half");
    EXPECT_TRUE(copy.PlaceUnlessPresent());
    EXPECT_EQ(ReadBytes(target), "first half, second half");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"lookup.mdb"});
    EXPECT_THROW(copy.Write("more"), std::logic_error);
}

// Another first run's copy, or the user's own file, that came while this
// copy was written wins; this one goes at once.
TEST(PendingFile, LeavesAFileThatCameMeanwhileAndGoesItself) {
    TempDir dir;
    const std::string target = dir.File("States.txt");
    PendingFile copy(target);
    copy.Write("the shared table");
    WriteBytes(target, "the user's own table");
    EXPECT_FALSE(copy.PlaceUnlessPresent());
    EXPECT_EQ(ReadBytes(target), "the user's own table");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"States.txt"});
}

}  // namespace
}  // namespace kestrane
