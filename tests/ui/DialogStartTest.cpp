// Where the file dialogs start and what the save dialog proposes: the
// user's logs, not the hidden per-user data folder.

#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

TEST(DialogStart, FromThePerUserFolderOpenStartsAtHomeThenWhereTheLastSourceWas) {
    WindowDriver driver(LookupDatabase::Available, std::nullopt, StartUp::InEmptyFolder);
    ASSERT_EQ(QDir::currentPath().toStdString(), driver.Home() + "/.local/share/kestrane2adif");
    driver.ChooseFiles(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"));
    driver.ChooseSourceCancelSave(driver.LogFile("second.txt"));

    const auto& shown = driver.Dialogs().openDialogsShown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].initialFolder, QString::fromStdString(driver.Home()));
    EXPECT_EQ(shown[1].initialFolder, QFileInfo(driver.LogFile("qso.txt")).absolutePath());
}

TEST(DialogStart, FromADataFolderOpenStartsInTheCurrentFolderThenWhereTheLastSourceWas) {
    WindowDriver driver;
    driver.ChooseFiles(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"));
    driver.CancelOpen();

    const auto& shown = driver.Dialogs().openDialogsShown;
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].initialFolder.isEmpty());
    EXPECT_EQ(shown[1].initialFolder, QFileInfo(driver.LogFile("qso.txt")).absolutePath());
}

struct ProposalCase {
    const char* name;
    const char* source;
    const char* proposed;
    friend void PrintTo(const ProposalCase& c, std::ostream* out) { *out << c.name; }
};

class SaveProposal : public ::testing::TestWithParam<ProposalCase> {};

TEST_P(SaveProposal, IsTheSourcesNameWithAdifInItsFolder) {
    WindowDriver driver;
    driver.ChooseFiles(driver.LogFile(GetParam().source), driver.LogFile("out.adif"));

    ASSERT_EQ(driver.Dialogs().saveDialogsShown.size(), 1u);
    const ui::FileDialogSettings& save = driver.Dialogs().saveDialogsShown[0];
    EXPECT_EQ(save.proposedFile, driver.LogFile(GetParam().proposed));
    EXPECT_EQ(save.initialFolder, QFileInfo(driver.LogFile(GetParam().source)).absolutePath());
    // What the save dialog is otherwise stays.
    EXPECT_EQ(save.defaultSuffix, "adif");
    EXPECT_TRUE(save.confirmOverwrite);
}

INSTANTIATE_TEST_SUITE_P(Window, SaveProposal,
                         ::testing::Values(ProposalCase{"TextLog", "qso-ver306.txt", "qso-ver306.adif"},
                                           ProposalCase{"FixedRecordLog", "QSO.DAT", "QSO.adif"},
                                           ProposalCase{"DotsInTheName", "log.2007.txt", "log.2007.adif"},
                                           ProposalCase{"NoExtension", "mylog", "mylog.adif"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each new source proposes its own output, not the previous one.
TEST(SaveProposal, FollowsTheNewSource) {
    WindowDriver driver;
    driver.ChooseFiles(driver.LogFile("first.txt"), driver.LogFile("mine.adif"));
    driver.ChooseFiles(driver.LogFile("second.dat"), driver.LogFile("mine.adif"));

    ASSERT_EQ(driver.Dialogs().saveDialogsShown.size(), 2u);
    EXPECT_EQ(driver.Dialogs().saveDialogsShown[1].proposedFile, driver.LogFile("second.adif"));
}

}  // namespace
}  // namespace kestrane::testing
