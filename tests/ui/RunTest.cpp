#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

// A .TXT line with its date in DDMMYY order and USA in column 17.
std::string LogLine(const std::string& call) {
    return "15/06/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";
}

std::string LogOf(const std::vector<std::string>& calls) {
    std::string log;
    for (const std::string& call : calls) log += LogLine(call);
    return log;
}

std::string Bytes(const QString& path) { return ReadBytes(path.toStdString()); }

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class ReportTest : public ::testing::TestWithParam<bool> {};

TEST_P(ReportTest, WholeRunWritesTheLogAndOffersItsProblems) {
    const bool answerYes = GetParam();
    WindowDriver driver;
    WriteBytes(driver.LogFile("qso.txt").toStdString(), LogOf({"K1ABC", "DL1XYZ", "QQ9ZZ"}));
    driver.ChooseFiles(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"));
    driver.SelectDateOrder(1);  // DDMMYY
    driver.Click(driver.Window().rButtonO);
    driver.Click(driver.Window().RButtonV36);
    driver.Type(QString::fromLatin1("n0\xE9"));
    QString countWhileAsking;
    driver.Dialogs().whileAsking = [&] { countWhileAsking = driver.Window().LabelCount->text(); };
    driver.Dialogs().yesNoAnswers.push_back(answerYes);

    driver.ClickStart();

    const std::vector<std::string> output = Lines(Bytes(driver.LogFile("qso.adif")));
    ASSERT_EQ(output.size(), 5u);
    EXPECT_EQ(output[0], "ADIF conversion by Varnhold <ADIF_VER:3>2.0");
    for (std::size_t record = 2; record < output.size(); ++record) {
        EXPECT_EQ(output[record].rfind("<station_callsign:3>N0\xE9", 0), 0u) << output[record];
        EXPECT_NE(output[record].find("<QSO_DATE:8>20070615"), std::string::npos) << output[record];
        EXPECT_NE(output[record].find("<Country:3>USA"), std::string::npos) << "Ver 3.06 layout expected";
    }
    EXPECT_NE(output[2].find("<DXCC:3>291"), std::string::npos);
    EXPECT_NE(output[3].find("<DXCC:3>230"), std::string::npos);
    EXPECT_NE(output[4].find("<DXCC:0>"), std::string::npos);

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    const ScriptedDialogs::Message& report = driver.Dialogs().messages[0];
    EXPECT_EQ(report.kind, Kind::Question);
    EXPECT_EQ(report.caption, "Import errors");
    EXPECT_EQ(report.text, "1 record(s) had problems. Review KSTR.ERR file?");
    EXPECT_EQ(countWhileAsking, "3");
    EXPECT_EQ(driver.Window().LabelCount->text(), "3");
    EXPECT_EQ(Lines(ReadBytes(driver.StartDir() + "/KSTR.ERR")).size(), 1u);

    const std::vector<QString> expectedViewer =
        answerYes ? std::vector<QString>{QString::fromStdString(driver.StartDir() + "/KSTR.ERR")}
                  : std::vector<QString>{};
    EXPECT_EQ(driver.Dialogs().viewerPaths, expectedViewer);
    EXPECT_TRUE(driver.StartEnabled());
}

INSTANTIATE_TEST_SUITE_P(Window, ReportTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "YesOpensTheProblemFile" : "NoOpensNothing");
                         });

TEST(Run, RunWithoutProblemsShowsNoMessageAndCountsEveryRecord) {
    WindowDriver driver(LookupDatabase::Available, "USA=Texas\r\n");
    std::vector<std::string> calls(300, "W1AW");
    calls.push_back("DL1XYZ");
    WriteBytes(driver.LogFile("qso.txt").toStdString(), LogOf(calls));
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "n0call");

    driver.ClickStart();

    EXPECT_TRUE(driver.Dialogs().messages.empty());
    EXPECT_EQ(driver.Window().LabelCount->text(), "301");
    const std::vector<std::string> output = Lines(Bytes(driver.LogFile("qso.adif")));
    ASSERT_EQ(output.size(), 303u);
    // The state table of the start-up folder gives US contacts their state.
    EXPECT_NE(output[2].find("<State:5>Texas"), std::string::npos) << output[2];
    EXPECT_EQ(output[302].find("<State:"), std::string::npos) << output[302];
}

// The window resolves each contact as of its date, as the batch command does.
TEST(Run, EachContactGetsTheEntityOfItsDate) {
    WindowDriver driver;
    WriteBytes(driver.LogFile("qso.txt").toStdString(),
               "02/10/90,2359,Y21ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
               "03/10/90,0000,Y21ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n");
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "n0call");

    driver.ClickStart();

    const std::vector<std::string> output = Lines(Bytes(driver.LogFile("qso.adif")));
    ASSERT_EQ(output.size(), 4u);
    EXPECT_NE(output[2].find("<DXCC:3>229"), std::string::npos) << output[2];
    EXPECT_NE(output[3].find("<DXCC:3>230"), std::string::npos) << output[3];
}

TEST(Run, SecondRunWritesAFreshOutputAndReportsOnlyItsOwnProblems) {
    WindowDriver driver;
    WriteBytes(driver.LogFile("qso.txt").toStdString(), LogOf({"K1ABC", "QQ9ZZ"}));
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "w");
    driver.Dialogs().yesNoAnswers = {false, false};

    driver.ClickStart();
    const std::string first = Bytes(driver.LogFile("qso.adif"));
    driver.ClickStart();

    EXPECT_EQ(Bytes(driver.LogFile("qso.adif")), first);
    ASSERT_EQ(driver.Dialogs().messages.size(), 2u);
    for (const ScriptedDialogs::Message& report : driver.Dialogs().messages) {
        EXPECT_EQ(report.text, "1 record(s) had problems. Review KSTR.ERR file?");
    }
}

TEST(Run, ErrorDuringARunIsShownAndTheWindowStaysOpen) {
    WindowDriver driver;
    WriteBytes(driver.LogFile("qso.txt").toStdString(), LogOf({"K1ABC"}));
    const QString unreachable = driver.LogFile("no such folder/qso.adif");
    driver.ChooseEverything(driver.LogFile("qso.txt"), unreachable, "w");

    driver.ClickStart();

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    const ScriptedDialogs::Message& shown = driver.Dialogs().messages[0];
    EXPECT_EQ(shown.kind, Kind::ErrorBox);
    EXPECT_EQ(shown.caption, QGuiApplication::applicationDisplayName());
    EXPECT_TRUE(shown.text.contains(unreachable)) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.endsWith('.')) << shown.text.toStdString();
    EXPECT_TRUE(driver.Window().isVisible());
    EXPECT_TRUE(driver.StartEnabled());
    EXPECT_EQ(driver.Window().LabelCount->text(), "..");

    // The window goes on working: a run to a reachable output succeeds.
    driver.ChooseFiles(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"));
    driver.ClickStart();
    EXPECT_EQ(driver.Dialogs().messages.size(), 1u);
    EXPECT_EQ(driver.Window().LabelCount->text(), "1");
}

TEST(Run, TimesWithoutLeadingZeroOrWithColonsKeepTheCall) {
    WindowDriver driver;
    WriteBytes(driver.LogFile("qso.txt").toStdString(),
               "15/06/07,905,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
               "15/06/07,14:32,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
               "15/06/07,,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
               "32/06/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n");
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "w");
    driver.Dialogs().yesNoAnswers.push_back(false);

    driver.ClickStart();

    const std::vector<std::string> output = Lines(Bytes(driver.LogFile("qso.adif")));
    ASSERT_EQ(output.size(), 5u);
    EXPECT_NE(output[2].find("<TIME_ON:4>0905<CALL:5>K1ABC"), std::string::npos) << output[2];
    EXPECT_NE(output[3].find("<TIME_ON:4>1432<CALL:5>K1ABC"), std::string::npos) << output[3];
    EXPECT_NE(output[4].find("<TIME_ON:0><CALL:5>K1ABC"), std::string::npos) << output[4];
    EXPECT_EQ(Lines(ReadBytes(driver.StartDir() + "/KSTR.ERR")),
              std::vector<std::string>{"Bad input record : 32/06/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K"});
}

// The window's runs take the same care as the batch command's: a source
// saved with a byte-order mark keeps its first contact, and contacts that
// importers would refuse stand in the problem file instead of the output.
TEST(Run, ContactsImportersRefuseAreReportedInsteadOfWritten) {
    WindowDriver driver;
    const std::vector<std::string> refused = {
        "29/02/99,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K",
        "15/06/07,2400,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K",
        "15/06/07,1432,\"\",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K",
    };
    WriteBytes(driver.LogFile("qso.txt").toStdString(),
               "\xEF\xBB\xBF" "15/06/07,1200Z,K1ABC,599,579,20M,\"14,025\",CW,100,Joe,Q,,,,N,N,5,USA,K\r\n" +
                   refused[0] + "\r\n" + refused[1] + "\r\n" + refused[2] + "\r\n");
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("qso.adif"), "w");
    driver.Dialogs().yesNoAnswers.push_back(false);

    driver.ClickStart();

    const std::vector<std::string> output = Lines(Bytes(driver.LogFile("qso.adif")));
    ASSERT_EQ(output.size(), 3u);
    EXPECT_NE(output[2].find("<QSO_DATE:8>20070615<TIME_ON:4>1200<CALL:5>K1ABC"), std::string::npos) << output[2];
    EXPECT_NE(output[2].find("<FREQ:6>14.025<MODE:2>CW"), std::string::npos) << output[2];
    std::vector<std::string> problems;
    for (const std::string& line : refused) problems.push_back("Bad input record : " + line);
    EXPECT_EQ(Lines(ReadBytes(driver.StartDir() + "/KSTR.ERR")), problems);
    EXPECT_EQ(driver.Window().LabelCount->text(), "1");
}

TEST(Run, OutputOverTheLookupDatabaseIsRefusedAndTheWindowStays) {
    WindowDriver driver;
    const std::string database = driver.StartDir() + "/lookup.mdb";
    const std::string databaseBefore = ReadBytes(database);
    WriteBytes(driver.LogFile("qso.txt").toStdString(), LogOf({"K1ABC"}));
    driver.ChooseEverything(driver.LogFile("qso.txt"), QString::fromStdString(database), "w");

    driver.ClickStart();

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    EXPECT_EQ(driver.Dialogs().messages[0].kind, Kind::ErrorBox);
    EXPECT_TRUE(driver.Dialogs().messages[0].text.contains("lookup.mdb"));
    EXPECT_EQ(ReadBytes(database), databaseBefore);
    EXPECT_TRUE(driver.Window().isVisible());
}

// An error after the run made its output stops the run; the error box
// names the file at fault and the reason, says that the run stopped, and
// where its output is with the records it holds. A refusal before the run
// made any output says nothing of one.
struct StopCase {
    const char* label;
    std::function<void(WindowDriver&)> setup;
    std::vector<std::string> calls;  // QQ9ZZ resolves to no entity: a problem line
    std::function<QString(WindowDriver&)> output;
    std::vector<QString> shown;      // parts of the error box's text
    int recordsLeft;                 // -1: no output of this run
    friend void PrintTo(const StopCase& c, std::ostream* out) { *out << c.label; }
};

QString Adif(WindowDriver& driver) { return driver.LogFile("qso.adif"); }

class RunStoppedByAnError : public ::testing::TestWithParam<StopCase> {};

TEST_P(RunStoppedByAnError, ErrorBoxSaysWhereTheOutputIs) {
    WindowDriver driver;
    GetParam().setup(driver);
    WriteBytes(driver.LogFile("qso.txt").toStdString(), LogOf(GetParam().calls));
    const QString output = GetParam().output(driver);
    driver.ChooseEverything(driver.LogFile("qso.txt"), output, "w");

    driver.ClickStart();

    ASSERT_EQ(driver.Dialogs().messages.size(), 1u);
    const ScriptedDialogs::Message& shown = driver.Dialogs().messages[0];
    EXPECT_EQ(shown.kind, Kind::ErrorBox);
    for (const QString& part : GetParam().shown) {
        EXPECT_TRUE(shown.text.contains(part)) << shown.text.toStdString() << "\nlacks: " << part.toStdString();
    }
    EXPECT_EQ(shown.text.contains("stopped"), GetParam().recordsLeft >= 0) << shown.text.toStdString();
    if (GetParam().recordsLeft >= 0) {
        EXPECT_EQ(Lines(Bytes(output)).size(), 2u + static_cast<std::size_t>(GetParam().recordsLeft));
    }
    EXPECT_TRUE(driver.Window().isVisible());
    EXPECT_TRUE(driver.StartEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Window, RunStoppedByAnError,
    ::testing::Values(
        StopCase{"ProblemFileIsAFolder",
                 [](WindowDriver& d) { std::filesystem::create_directory(d.StartDir() + "/KSTR.ERR"); },
                 {"K1ABC", "DL1XYZ", "QQ9ZZ", "W1AW"}, Adif,
                 {"KSTR.ERR", "it is a folder", "stopped", "logs/qso.adif", "2 records"}, 2},
        StopCase{"ProblemFileIsALink",
                 [](WindowDriver& d) {
                     WriteBytes(d.StartDir() + "/victim", "keep me");
                     std::filesystem::create_symlink(d.StartDir() + "/victim", d.StartDir() + "/KSTR.ERR");
                 },
                 {"K1ABC", "QQ9ZZ"}, Adif, {"KSTR.ERR", "symbolic link", "stopped", "logs/qso.adif", "1 record"}, 1},
        StopCase{"ProblemOnTheFirstRecord",
                 [](WindowDriver& d) { std::filesystem::create_directory(d.StartDir() + "/KSTR.ERR"); },
                 {"QQ9ZZ", "K1ABC"}, Adif, {"KSTR.ERR", "stopped", "logs/qso.adif", "no record"}, 0},
        StopCase{"OutputRefusedBeforeTheRun", [](WindowDriver&) {}, {"K1ABC"},
                 [](WindowDriver& d) { return QString::fromStdString(d.StartDir() + "/lookup.mdb"); },
                 {"lookup.mdb", "choose another output file"}, -1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Run, SourceOfAnotherKindDoesNothing) {
    WindowDriver driver;
    WriteBytes(driver.LogFile("qso.adi").toStdString(), LogOf({"K1ABC"}));
    WriteBytes(driver.LogFile("out.adif").toStdString(), "keep me");
    driver.ChooseEverything(driver.LogFile("qso.adi"), driver.LogFile("out.adif"), "w");

    driver.ClickStart();

    EXPECT_EQ(Bytes(driver.LogFile("out.adif")), "keep me");
    EXPECT_TRUE(driver.Dialogs().messages.empty());
    EXPECT_EQ(driver.Window().LabelCount->text(), "..");
}

}  // namespace
}  // namespace kestrane::testing
