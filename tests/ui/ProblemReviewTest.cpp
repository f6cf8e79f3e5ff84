// Answering Yes to the end-of-run question shows the problem file: in the
// desktop's viewer, or in the window's own view where the desktop has none.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QLabel>

#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// Two records with a date that no calendar has, so that each becomes a
// problem line quoting it; the name is "Müller" in Windows-1252 in one and
// in UTF-8 in the other, as a log edited in two editors holds it.
const std::string kLog =
    "32/06/07,1432,K1ABC,599,579,20M,14.025,CW,100,M\xFCller,Q,,,,N,N,5,USA,K\r\n"
    "15/06/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
    "33/06/07,1432,DL1XYZ,599,579,20M,14.025,CW,100,M\xC3\xBCller,Q,,,,N,N,5,USA,K\r\n";

const QString kShownText = QString::fromUtf8(
    "Bad input record : 32/06/07,1432,K1ABC,599,579,20M,14.025,CW,100,M\xC3\xBCller,Q,,,,N,N,5,USA,K\n"
    "Bad input record : 33/06/07,1432,DL1XYZ,599,579,20M,14.025,CW,100,M\xC3\xBCller,Q,,,,N,N,5,USA,K\n");

// Runs the log to its end-of-run question, answered with yes.
void RunToTheQuestion(WindowDriver& driver, bool yes) {
    WriteBytes(driver.LogFile("qso.txt").toStdString(), kLog);
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "w");
    driver.Dialogs().yesNoAnswers.push_back(yes);
    driver.ClickStart();
}

QString ProblemFile(const WindowDriver& driver) { return QString::fromStdString(driver.StartDir() + "/KSTR.ERR"); }

struct ReviewCase {
    const char* name;
    bool yes;
    bool desktopHasViewer;
    bool viewerAsked;
    bool ownViewShown;
    friend void PrintTo(const ReviewCase& c, std::ostream* out) { *out << c.name; }
};

class ProblemReview : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(ProblemReview, ShowsTheFileWhereverItCan) {
    WindowDriver driver;
    driver.Dialogs().desktopHasViewer = GetParam().desktopHasViewer;
    RunToTheQuestion(driver, GetParam().yes);

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    const ScriptedDialogs::Message& question = driver.Dialogs().messages[0];
    EXPECT_EQ(question.kind, Kind::Question);
    EXPECT_EQ(question.caption, "Import errors");
    EXPECT_EQ(question.text, "2 record(s) had problems. Review KSTR.ERR file?");
    // Below the question, where the file is.
    EXPECT_EQ(question.detail, "The file is " + ProblemFile(driver));

    EXPECT_EQ(driver.Dialogs().viewerPaths,
              GetParam().viewerAsked ? std::vector<QString>{ProblemFile(driver)} : std::vector<QString>{});
    if (GetParam().ownViewShown) {
        ASSERT_EQ(driver.Dialogs().shownFiles.size(), 1u);
        EXPECT_EQ(driver.Dialogs().shownFiles[0].path, ProblemFile(driver));
        EXPECT_EQ(driver.Dialogs().shownFiles[0].text, kShownText);
    } else {
        EXPECT_TRUE(driver.Dialogs().shownFiles.empty());
    }
    EXPECT_EQ(driver.Window().LabelCount->text(), "1");
}

INSTANTIATE_TEST_SUITE_P(Window, ProblemReview,
                         ::testing::Values(ReviewCase{"YesOpensTheDesktopsViewer", true, true, true, false},
                                           ReviewCase{"YesWithoutViewerShowsTheFileInTheWindow", true, false,
                                                      true, true},
                                           ReviewCase{"NoShowsNothing", false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window's own view also works when started from the menu, where the
// problem file lies in the hidden per-user folder.
TEST(ProblemReview, OwnViewNamesTheFileInThePerUserFolder) {
    WindowDriver driver(LookupDatabase::Available, std::nullopt, StartUp::InEmptyFolder);
    driver.Dialogs().desktopHasViewer = false;
    RunToTheQuestion(driver, true);

    const QString expected = QString::fromStdString(driver.Home() + "/.local/share/kestrane2adif/KSTR.ERR");
    ASSERT_EQ(driver.Dialogs().shownFiles.size(), 1u);
    EXPECT_EQ(driver.Dialogs().shownFiles[0].path, expected);
    EXPECT_EQ(driver.Dialogs().shownFiles[0].text, kShownText);
    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    EXPECT_EQ(driver.Dialogs().messages[0].detail, "The file is " + expected);
}

// A problem file gone by the time the user answers: an error box says so,
// and the run's output stays as written.
TEST(ProblemReview, FileThatCannotBeReadIsReportedAndTheOutputKept) {
    WindowDriver driver;
    driver.Dialogs().desktopHasViewer = false;
    driver.Dialogs().whileAsking = [&driver] { std::filesystem::remove(driver.StartDir() + "/KSTR.ERR"); };
    RunToTheQuestion(driver, true);

    EXPECT_TRUE(driver.Dialogs().shownFiles.empty());
    ASSERT_EQ(driver.Dialogs().messages.size(), 2u);
    const ScriptedDialogs::Message& error = driver.Dialogs().messages[1];
    EXPECT_EQ(error.kind, Kind::ErrorBox);
    EXPECT_TRUE(error.text.startsWith("Cannot read \"" + ProblemFile(driver) + "\": ")) << error.text.toStdString();
    EXPECT_TRUE(error.text.endsWith('.')) << error.text.toStdString();
    const std::string output = ReadBytes(driver.LogFile("qso.adif").toStdString());
    EXPECT_NE(output.find("<CALL:5>K1ABC"), std::string::npos) << output;
}

}  // namespace
}  // namespace kestrane::testing
