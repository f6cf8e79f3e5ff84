#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "OperatorEdit.h"
#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

// The widgets that take the focus, one Tab press after another from "Open log".
std::vector<QWidget*> FocusAfterTabs(ui::TForm1& window, int presses) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Button1->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> visited;
    for (int press = 0; press < presses; ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    return visited;
}

// The two layout buttons form one tab stop, as radio buttons do in Qt; the
// arrow keys move between them.
TEST(TabOrder, AtStartUpTabSkipsTheDisabledStartButton) {
    WindowDriver driver;
    ui::TForm1& window = driver.Window();
    const std::vector<QWidget*> expected = {window.cmboDateFmt, window.RButtonV36, window.edtOp, window.Button1};
    EXPECT_EQ(FocusAfterTabs(window, 4), expected);
}

TEST(TabOrder, KeyboardSelectsTheLayout) {
    WindowDriver driver;
    ui::TForm1& window = driver.Window();
    driver.ChooseFiles(driver.LogFile("qso.txt"), driver.LogFile("out.adif"));
    driver.SelectDateOrder(0);
    driver.Type("w");
    window.RButtonV36->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.RButtonV36, Qt::Key_Space);
    EXPECT_TRUE(window.RButtonV36->isChecked());
    EXPECT_TRUE(driver.StartEnabled()) << "a layout chosen by keyboard counts";
    QTest::keyClick(window.RButtonV36, Qt::Key_Down);
    EXPECT_TRUE(window.rButtonO->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), window.rButtonO);
}

TEST(TabOrder, WithStartEnabledTabVisitsItAfterOpenLog) {
    WindowDriver driver;
    driver.ChooseEverything(driver.LogFile("qso.txt"), driver.LogFile("out.adif"), "w");
    ui::TForm1& window = driver.Window();
    ASSERT_TRUE(driver.StartEnabled());
    const std::vector<QWidget*> expected = {window.btnStart, window.cmboDateFmt, window.RButtonV36, window.edtOp,
                                            window.Button1};
    EXPECT_EQ(FocusAfterTabs(window, 5), expected);
}

}  // namespace
}  // namespace kestrane::testing
