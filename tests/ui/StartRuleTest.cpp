#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QRadioButton>

#include "OperatorEdit.h"
#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

using Step = std::function<void(WindowDriver&)>;

Step Files(const char* source) {
    return [source](WindowDriver& d) { d.ChooseFiles(d.LogFile(source), d.LogFile("out.adif")); };
}
Step SourceOnly(const char* source) {
    return [source](WindowDriver& d) { d.ChooseSourceCancelSave(d.LogFile(source)); };
}
const Step kCancelOpen = [](WindowDriver& d) { d.CancelOpen(); };
Step Date(int index) {
    return [index](WindowDriver& d) { d.SelectDateOrder(index); };
}
const Step kThroughDateBox = [](WindowDriver& d) { d.TabThroughDateBox(); };
const Step kVer306 = [](WindowDriver& d) { d.Click(d.Window().RButtonV36); };
const Step kOther = [](WindowDriver& d) { d.Click(d.Window().rButtonO); };
Step Typed(const char* text) {
    return [text](WindowDriver& d) { d.Type(QString::fromLatin1(text)); };
}
const Step kBackspace = [](WindowDriver& d) { d.Backspace(); };
// Pasting from the context menu is no typed character.
Step Pasted(const char* text) {
    return [text](WindowDriver& d) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
        d.Window().edtOp->paste();
    };
}

struct StartRuleCase {
    std::string name;
    std::vector<Step> steps;
    bool startEnabled;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StartRuleCase& testCase, std::ostream* out) { *out << testCase.name; }

class StartRuleTest : public ::testing::TestWithParam<StartRuleCase> {};

TEST_P(StartRuleTest, EnablesStartExactlyWhenEverythingIsChosen) {
    WindowDriver driver;
    for (const Step& step : GetParam().steps) step(driver);
    EXPECT_EQ(driver.StartEnabled(), GetParam().startEnabled);
    EXPECT_TRUE(driver.Dialogs().messages.empty()) << driver.Dialogs().messages.front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Window, StartRuleTest,
    ::testing::Values(
        StartRuleCase{"NothingChosen", {}, false},
        StartRuleCase{"EverythingChosenThenALetterTyped", {Files("qso.txt"), Date(0), kVer306, Typed("w")}, true},
        StartRuleCase{"OperatorTypedFirst", {Typed("w"), kOther, Date(3), Files("qso.txt")}, true},
        StartRuleCase{"OperatorMissing", {Files("qso.txt"), Date(0), kVer306}, false},
        StartRuleCase{"OperatorEmptiedByBackspace", {Files("qso.txt"), Date(0), kVer306, Typed("w"), kBackspace},
                      false},
        StartRuleCase{"BlankOperatorCounts", {Files("qso.txt"), Date(0), kVer306, Typed(" ")}, true},
        StartRuleCase{"PastedOperatorIsNotEvaluated", {Files("qso.txt"), Date(0), kVer306, Pasted("w1aw")}, false},
        StartRuleCase{"DateBoxVisitedButNothingSelected",
                      {Files("qso.txt"), kThroughDateBox, kVer306, Typed("w")},
                      false},
        StartRuleCase{"LayoutMissing", {Files("qso.txt"), Date(1), Typed("w")}, false},
        StartRuleCase{"OtherThenVer306", {Files("qso.txt"), Date(2), kOther, kVer306, Typed("w")}, true},
        StartRuleCase{"FixedRecordSourceNeedsDateOrder", {Files("qso.dat"), kVer306, Typed("w")}, false},
        StartRuleCase{"FixedRecordSourceWithEverything", {Files("qso.dat"), Date(0), kOther, Typed("w")}, true},
        StartRuleCase{"SaveDialogCancelledAfterwards",
                      {Files("qso.txt"), Date(0), kVer306, Typed("w"), SourceOnly("next.txt")},
                      false},
        StartRuleCase{"SaveDialogCancelledThenConfirmed",
                      {SourceOnly("qso.txt"), Date(0), kVer306, Typed("w"), Files("qso.txt"), Typed("1")},
                      true},
        StartRuleCase{"OpenDialogCancelledAfterwards",
                      {Files("qso.txt"), Date(0), kVer306, Typed("w"), kCancelOpen},
                      true}),
    [](const ::testing::TestParamInfo<StartRuleCase>& info) { return info.param.name; });

TEST(StartRule, StartIsDisabledAtStartUpAlthoughTheDateBoxShowsAnOrder) {
    WindowDriver driver;
    EXPECT_FALSE(driver.StartEnabled());
    EXPECT_EQ(driver.Window().cmboDateFmt->placeholderText(), "MMDDYY");
    EXPECT_EQ(driver.Window().cmboDateFmt->currentIndex(), -1);
    EXPECT_FALSE(driver.Window().RButtonV36->isChecked());
    EXPECT_FALSE(driver.Window().rButtonO->isChecked());
}

TEST(StartRule, SelectingTheShownOrderItselfCounts) {
    WindowDriver driver;
    driver.TabThroughDateBox();
    EXPECT_EQ(driver.Window().cmboDateFmt->currentIndex(), -1);
    driver.SelectDateOrder(0);
    EXPECT_EQ(driver.Window().cmboDateFmt->currentIndex(), 0);
    EXPECT_EQ(driver.Window().cmboDateFmt->currentText(), "MMDDYY");
}

struct TypingCase {
    std::string name;
    QString typed;
    QString shown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TypingCase& testCase, std::ostream* out) { *out << testCase.name; }

class OperatorTypingTest : public ::testing::TestWithParam<TypingCase> {};

TEST_P(OperatorTypingTest, UpperCasesOnlyTheLettersAToZ) {
    WindowDriver driver;
    driver.Type(GetParam().typed);
    EXPECT_EQ(driver.Window().edtOp->text(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Window, OperatorTypingTest,
    ::testing::Values(TypingCase{"PortableCall", "w1aw/p", "W1AW/P"},
                      TypingCase{"MixedCaseAndPunctuation", "Dl-9x.", "DL-9X."},
                      TypingCase{"AccentedLetterStays", QString::fromLatin1("f\xE9"), QString::fromLatin1("F\xE9")},
                      TypingCase{"DigitsOnly", "1234", "1234"}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return info.param.name; });

TEST(OperatorTyping, PastedTextKeepsItsCase) {
    WindowDriver driver;
    driver.Type("k");
    QGuiApplication::clipboard()->setText("w1aw");
    driver.Window().edtOp->paste();
    EXPECT_EQ(driver.Window().edtOp->text(), "Kw1aw");
}

}  // namespace
}  // namespace kestrane::testing
