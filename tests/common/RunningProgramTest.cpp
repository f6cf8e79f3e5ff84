#include <filesystem>

#include <gtest/gtest.h>

#include "RunningProgram.h"

namespace kestrane {
namespace {

// The build's path to this test, its links resolved, gives its folder.
TEST(RunningProgram, ItsFolderIsTheFolderOfThisProgramWithLinksResolved) {
    const ProgramFolder folder = RunningProgramFolder();
    EXPECT_EQ(folder.path, std::filesystem::canonical(KESTRANE_TEST_PROGRAM).parent_path().string());
    EXPECT_EQ(folder.error, "");
}

}  // namespace
}  // namespace kestrane
