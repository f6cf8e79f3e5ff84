#include <gtest/gtest.h>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>

#include "PathLabel.h"
#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

const QString kLookupMessage = "Could not open lookup database.\r\nADIF number will be by-passed.";

TEST(OpenLog, ShowsBothDialogsAsTheWindowDefinesThem) {
    WindowDriver driver;
    driver.ChooseFiles(driver.LogFile("qso.txt"), driver.LogFile("out.adif"));

    const ScriptedDialogs& dialogs = driver.Dialogs();
    ASSERT_EQ(dialogs.openDialogsShown.size(), 1u);
    const ui::FileDialogSettings& open = dialogs.openDialogsShown[0];
    EXPECT_EQ(open.filterName, ".dat , .txt");
    EXPECT_EQ(open.filterPatterns, QStringList({"*.dat", "*.txt"}));
    EXPECT_EQ(open.defaultSuffix, "dat");
    EXPECT_TRUE(open.initialFolder.isEmpty());
    EXPECT_TRUE(open.changesCurrentFolder);
    EXPECT_FALSE(open.confirmOverwrite);

    ASSERT_EQ(dialogs.saveDialogsShown.size(), 1u);
    const ui::FileDialogSettings& save = dialogs.saveDialogsShown[0];
    EXPECT_EQ(save.filterName, "ADIF");
    EXPECT_EQ(save.filterPatterns, QStringList({"*.adif"}));
    EXPECT_EQ(save.defaultSuffix, "adif");
    EXPECT_EQ(save.initialFolder, QFileInfo(driver.LogFile("qso.txt")).absolutePath());
    EXPECT_TRUE(save.confirmOverwrite);
    EXPECT_FALSE(save.changesCurrentFolder);

    EXPECT_EQ(driver.Window().LabelSource->text(), driver.LogFile("qso.txt"));
    EXPECT_EQ(driver.Window().LabelDest->text(), driver.LogFile("out.adif"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST(OpenLog, CancelledOpenDialogChangesNothingAndLeavesTheLookupAlone) {
    // Without lookup.mdb, touching the lookup would show a message.
    WindowDriver driver(LookupDatabase::Missing);
    driver.CancelOpen();

    EXPECT_TRUE(driver.Dialogs().saveDialogsShown.empty());
    EXPECT_TRUE(driver.Dialogs().messages.empty());
    EXPECT_EQ(driver.Window().LabelSource->text(), ":");
    EXPECT_EQ(driver.Window().LabelDest->text(), ":");
    EXPECT_TRUE(driver.Window().isVisible());
}

TEST(OpenLog, CancelledSaveDialogKeepsTheOutputAndStillOpensTheLookup) {
    WindowDriver driver(LookupDatabase::AliasEmpty);
    driver.ChooseEverything(driver.LogFile("first.txt"), driver.LogFile("first.adif"), "w");
    driver.ChooseSourceCancelSave(driver.LogFile("second.txt"));

    EXPECT_FALSE(driver.StartEnabled());
    EXPECT_EQ(driver.Window().LabelSource->text(), driver.LogFile("second.txt"));
    EXPECT_EQ(driver.Window().LabelDest->text(), driver.LogFile("first.adif"));
    // Each "Open log" opened the lookup and found a table empty.
    ASSERT_EQ(driver.Dialogs().messages.size(), 2u);
    EXPECT_EQ(driver.Dialogs().messages[1].text, kLookupMessage);
}

TEST(OpenLog, EmptyLookupTableGivesThePlainMessageAndTheWindowStaysUsable) {
    WindowDriver driver(LookupDatabase::AliasEmpty);
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("out.adif"), "w");

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    const ScriptedDialogs::Message& shown = driver.Dialogs().messages[0];
    EXPECT_EQ(shown.kind, Kind::PlainMessage);
    EXPECT_EQ(shown.caption, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(shown.text, kLookupMessage);
    EXPECT_TRUE(driver.StartEnabled());
    EXPECT_TRUE(driver.Window().isVisible());
}

TEST(OpenLog, MissingLookupDatabaseSaysWhyAndEndsTheApplication) {
    WindowDriver driver(LookupDatabase::Missing);
    driver.Dialogs().openAnswers.push_back(driver.LogFile("qso.txt"));
    driver.Dialogs().saveAnswers.push_back(driver.LogFile("out.adif"));

    QTimer::singleShot(0, &driver.Window(), [&driver] { driver.ClickOpenLog(); });
    // Only a safety net for a window that fails to end the application.
    QTimer safetyNet;
    safetyNet.setSingleShot(true);
    QObject::connect(&safetyNet, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    safetyNet.start(60000);
    EXPECT_EQ(QApplication::exec(), 0);

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    const ScriptedDialogs::Message& shown = driver.Dialogs().messages[0];
    EXPECT_EQ(shown.kind, Kind::Information);
    EXPECT_EQ(shown.caption, "Information");
    const QString prefix = "Error opening database.\r\n";
    EXPECT_TRUE(shown.text.startsWith(prefix)) << shown.text.toStdString();
    EXPECT_GT(shown.text.size(), prefix.size()) << "the reason is missing";
    EXPECT_FALSE(driver.Window().isVisible());
}

}  // namespace
}  // namespace kestrane::testing
