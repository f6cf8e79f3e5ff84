// The window's start-up folder, chosen as the batch command chooses its
// data folder: the current folder when it holds lookup.mdb, otherwise the
// per-user data folder, prepared from the installed data.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>

#include "CurrentFolderScope.h"
#include "ScopedVariable.h"
#include "ScriptedDialogs.h"
#include "StartFolder.h"
#include "TempDir.h"
#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

namespace fs = std::filesystem;

enum class Home { Fresh, Unset, BlockedByAFile };
enum class Expected { CurrentFolder, OwnFolder };

struct ChoiceCase {
    const char* name;
    bool currentHoldsLookup;
    bool ownFolderAsked;  // --user-data-folder
    Home home;
    Expected folder;
    bool errorShown;
    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class StartFolderChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StartFolderChoice, IsTheBatchCommandsChoice) {
    const ChoiceCase& c = GetParam();
    TempDir dir;
    fs::create_directory(dir.File("current"));
    if (c.currentHoldsLookup) WriteBytes(dir.File("current/lookup.mdb"), "own database");
    const std::string own = dir.File("home/.local/share/kestrane2adif");
    if (c.home == Home::BlockedByAFile) {
        fs::create_directories(dir.File("home/.local/share"));
        WriteBytes(own, "a file where the folder belongs");
    }
    const ScopedVariable home("HOME", c.home == Home::Unset ? std::nullopt : std::optional(dir.File("home")));
    const ScopedVariable xdg("XDG_DATA_HOME", std::nullopt);
    const CurrentFolderScope inCurrent(dir.File("current"));
    ScriptedDialogs dialogs;

    ui::EnterStartFolder(c.ownFolderAsked, dialogs);

    const fs::path expected = c.folder == Expected::OwnFolder ? fs::path(own) : fs::path(dir.File("current"));
    EXPECT_TRUE(fs::equivalent(fs::current_path(), expected)) << fs::current_path();
    EXPECT_EQ(ui::IsUserDataFolder(fs::current_path().string()), c.folder == Expected::OwnFolder);
    if (c.folder == Expected::OwnFolder) {
        // Prepared from the installed data that the build mirrors.
        EXPECT_EQ(ReadBytes(own + "/lookup.mdb"), ReadBytes(KESTRANE_BUILD_SHARED_DATA_DIR "/lookup.mdb"));
        EXPECT_EQ(ReadBytes(own + "/States.txt"), ReadBytes(KESTRANE_BUILD_SHARED_DATA_DIR "/States.txt"));
    } else if (c.home == Home::Fresh) {
        EXPECT_FALSE(fs::exists(own)) << "the per-user folder was made although not used";
    }
    if (c.errorShown) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].kind, ScriptedDialogs::Kind::ErrorBox);
        EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromStdString(own)))
            << dialogs.messages[0].text.toStdString();
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartFolderChoice,
    ::testing::Values(
        ChoiceCase{"CurrentFolderWithLookupStays", true, false, Home::Fresh, Expected::CurrentFolder, false},
        ChoiceCase{"EmptyFolderGivesThePerUserFolder", false, false, Home::Fresh, Expected::OwnFolder, false},
        ChoiceCase{"MenuStartGivesThePerUserFolder", true, true, Home::Fresh, Expected::OwnFolder, false},
        // No lookup database anywhere: the window's failure path follows.
        ChoiceCase{"NoHomeLeavesTheEmptyFolder", false, false, Home::Unset, Expected::CurrentFolder, false},
        ChoiceCase{"UnpreparableFolderIsReported", false, false, Home::BlockedByAFile, Expected::CurrentFolder,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// Started in an empty folder, the window converts with the lookup database
// and the state table of the per-user folder, and writes KSTR.ERR there.
TEST(StartFolder, WindowStartedInAnEmptyFolderWorksInThePerUserFolder) {
    WindowDriver driver(LookupDatabase::Available, "USA=Texas\r\n", StartUp::InEmptyFolder);
    WriteBytes(driver.LogFile("qso.txt").toStdString(),
               "15/06/07,1432,W1AW,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
               "15/06/07,1432,QQ9ZZ,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n");
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "w");
    driver.Dialogs().yesNoAnswers.push_back(false);

    driver.ClickStart();

    const std::string own = driver.Home() + "/.local/share/kestrane2adif";
    const std::string output = ReadBytes(driver.LogFile("qso.adif").toStdString());
    EXPECT_NE(output.find("<DXCC:3>291"), std::string::npos) << output;
    EXPECT_NE(output.find("<State:5>Texas"), std::string::npos) << output;
    EXPECT_EQ(ReadBytes(own + "/KSTR.ERR").rfind("Could not find country for", 0), 0u);
    EXPECT_TRUE(fs::is_empty(driver.LaunchFolder())) << "nothing is written where the window was started";
    ASSERT_EQ(driver.Dialogs().messages.size(), 1u) << "the review question only";
    EXPECT_EQ(driver.Dialogs().messages[0].text, "1 record(s) had problems. Review KSTR.ERR file?");
}

}  // namespace
}  // namespace kestrane::testing
