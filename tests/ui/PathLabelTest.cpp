// The source and destination labels show a path that is too long for the
// window with its middle left out, and the whole path as their tooltip.

#include <string>

#include <gtest/gtest.h>
#include <QFontMetrics>

#include "PathLabel.h"
#include "WindowDriver.h"

namespace kestrane::testing {
namespace {

constexpr QChar kEllipsis(0x2026);

// The label shows the start and the end of path, and fits in the window.
void ExpectElided(const ui::TForm1& window, const ui::PathLabel& label, const QString& path) {
    const QString shown = label.text();
    const qsizetype cut = shown.indexOf(kEllipsis);
    ASSERT_GT(cut, 0) << shown.toStdString();
    EXPECT_TRUE(path.startsWith(shown.left(cut))) << shown.toStdString();
    EXPECT_TRUE(path.endsWith(shown.mid(cut + 1))) << shown.toStdString();
    EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width());
    EXPECT_LE(label.geometry().right(), window.width());
    EXPECT_EQ(label.toolTip(), path);
    EXPECT_EQ(label.Path(), path);
}

TEST(PathLabels, LongPathsLoseTheirMiddleAndKeepTheirWholeInTheTooltip) {
    WindowDriver driver;
    const QString folder = driver.LogFile(std::string(120, 'f'));
    const QString source = folder + "/contacts of 2007.txt";
    const QString output = folder + "/contacts of 2007.adif";
    driver.ChooseFiles(source, output);
    ui::TForm1& window = driver.Window();

    ExpectElided(window, *window.LabelSource, source);
    ExpectElided(window, *window.LabelDest, output);
    EXPECT_TRUE(window.LabelSource->text().endsWith("contacts of 2007.txt"));

    // A wider window shows more of the path, still elided to fit.
    const qsizetype narrowLength = window.LabelSource->text().size();
    window.resize(window.width() + 200, window.height());
    ExpectElided(window, *window.LabelSource, source);
    EXPECT_GT(window.LabelSource->text().size(), narrowLength);

    // Wide enough, the whole path.
    window.resize(window.LabelSource->x() + window.fontMetrics().horizontalAdvance(source) + 100, window.height());
    EXPECT_EQ(window.LabelSource->text(), source);
    EXPECT_EQ(window.LabelDest->text(), output);
}

// At every width the window can have, the elided path fits its label, so
// that no letter of the file name is cut off.
TEST(PathLabels, ElidedPathFitsAtEveryWidth) {
    WindowDriver driver;
    // Letters whose pairs the font kerns, around the cut and beside it.
    const QString source =
        driver.LogFile("Radio logs/2023 contest season/WAVE fly Tijl AVVA rrr ffi/portable from the hill/field-day.txt");
    driver.ChooseFiles(source, driver.LogFile("out.adif"));
    ui::TForm1& window = driver.Window();
    const ui::PathLabel& label = *window.LabelSource;

    for (int width = 200; width <= 700; ++width) {
        window.resize(width, window.height());
        const int shown = label.fontMetrics().horizontalAdvance(label.text());
        ASSERT_LE(shown, label.width()) << "window width " << width << ": " << label.text().toStdString();
        ASSERT_TRUE(label.text().endsWith(".txt") || label.text() == source) << label.text().toStdString();
    }
}

TEST(PathLabels, ShortPathIsShownWholeAndNameIsNeverMarkup) {
    WindowDriver driver;
    const QString source = driver.LogFile("<b>qso</b>.txt");
    driver.ChooseFiles(source, driver.LogFile("out.adif"));

    EXPECT_EQ(driver.Window().LabelSource->text(), source);
    EXPECT_EQ(driver.Window().LabelSource->textFormat(), Qt::PlainText);
    EXPECT_EQ(driver.Window().LabelSource->toolTip(), source);
}

}  // namespace
}  // namespace kestrane::testing
