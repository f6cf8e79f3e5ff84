#include "WindowDriver.h"

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "LookupFixture.h"
#include "OperatorEdit.h"
#include "StartFolder.h"

namespace kestrane::testing {
namespace {

const std::vector<CountryRow> kCountries = {
    {"K", 291, "United States"}, {"DL", 230, "Germany"}, {"KH6", 110, "Hawaii"}};
const std::vector<AliasRow> kAliases = {{"K", "K"},   {"W", "K"},     {"N", "K"},
                                        {"DL", "DL"}, {"KH6", "KH6"}, {"Y2", "DL"}};
// Y2 calls were the German Democratic Republic's until 1990-10-03.
const std::vector<HistoryRow> kHistory = {
    {"Y2", 229, "GERMAN DEMOCRATIC REPUBLIC", "197309170000", "199010030000"}};

void WriteLookup(LookupDatabase lookup, const std::string& path) {
    if (lookup == LookupDatabase::Available) {
        jet::WriteJet4Database(path, {AliasTable(kAliases), CountryTable(kCountries), HistoryTable(kHistory)});
    }
    if (lookup == LookupDatabase::AliasEmpty) WriteLookupDatabase(path, {}, kCountries);
}

std::filesystem::path MadeFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace

WindowDriver::WindowDriver(LookupDatabase lookup, const std::optional<std::string>& statesText, StartUp startUp)
    : home_("HOME", dir_.File("home")),
      xdgDataHome_("XDG_DATA_HOME", std::nullopt),
      launchFolder_(MadeFolder(startUp == StartUp::InDataFolder ? dir_.path() : dir_.path() / "empty")),
      dataFolder_(MadeFolder(startUp == StartUp::InDataFolder ? dir_.path()
                                                              : dir_.path() / "home/.local/share/kestrane2adif")),
      startFolder_(launchFolder_) {
    WriteLookup(lookup, (dataFolder_ / "lookup.mdb").string());
    if (statesText) WriteBytes((dataFolder_ / "States.txt").string(), *statesText);
    std::filesystem::create_directory(dir_.path() / "logs");
    if (startUp == StartUp::InEmptyFolder) ui::EnterStartFolder(false, dialogs_);
    window_ = std::make_unique<ui::TForm1>(dialogs_);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

WindowDriver::~WindowDriver() = default;

QString WindowDriver::LogFile(const std::string& name) const {
    return QString::fromStdString((dir_.path() / "logs" / name).string());
}

void WindowDriver::ClickOpenLog() { QTest::mouseClick(window_->Button1, Qt::LeftButton); }

void WindowDriver::ChooseFiles(const QString& source, const QString& output) {
    dialogs_.openAnswers.push_back(source);
    dialogs_.saveAnswers.push_back(output);
    ClickOpenLog();
}

void WindowDriver::ChooseSourceCancelSave(const QString& source) {
    dialogs_.openAnswers.push_back(source);
    dialogs_.saveAnswers.push_back(std::nullopt);
    ClickOpenLog();
}

void WindowDriver::CancelOpen() {
    dialogs_.openAnswers.push_back(std::nullopt);
    ClickOpenLog();
}

void WindowDriver::SelectDateOrder(int index) {
    QComboBox* box = window_->cmboDateFmt;
    box->showPopup();
    QAbstractItemView* list = box->view();
    list->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

void WindowDriver::TabThroughDateBox() {
    window_->cmboDateFmt->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window_->cmboDateFmt, Qt::Key_Tab);
}

void WindowDriver::Click(QRadioButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void WindowDriver::Type(const QString& text) {
    for (const QChar character : text) {
        if (character.unicode() < 0x80) {
            QTest::keyClick(window_->edtOp, character.toLatin1());
        } else {
            // A Latin-1 letter; Qt's key codes for them are their upper-case
            // code points.
            QTest::sendKeyEvent(QTest::Click, window_->edtOp, static_cast<Qt::Key>(character.toUpper().unicode()),
                                QString(character), Qt::NoModifier);
        }
    }
}

void WindowDriver::Backspace() { QTest::keyClick(window_->edtOp, Qt::Key_Backspace); }

void WindowDriver::ClickStart() { QTest::mouseClick(window_->btnStart, Qt::LeftButton); }

bool WindowDriver::StartEnabled() const { return window_->btnStart->isEnabled(); }

void WindowDriver::ChooseEverything(const QString& source, const QString& output, const QString& operatorText) {
    ChooseFiles(source, output);
    SelectDateOrder(1);
    Click(window_->RButtonV36);
    Type(operatorText);
}

}  // namespace kestrane::testing
