// Converts one log through the real main window, driven as a user would:
// "Open log" (source and output chosen), a date order, a layout and an
// operator, then Start. Run it in the folder that holds lookup.mdb.
//
//   window_bench SOURCE OUTPUT
//
// Prints the seconds of "Open log" plus the run (what the batch command
// does), and of the run alone.
#include <chrono>
#include <cstdio>
#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "DialogSeam.h"
#include "OperatorEdit.h"
#include "Unit1.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers the two file dialogs with the bench's files and says No to the
// review offer; any other message means the bench went wrong.
class BenchDialogs : public kestrane::ui::DialogSeam {
public:
    BenchDialogs(QString source, QString output) : source_(std::move(source)), output_(std::move(output)) {}

    std::optional<QString> ChooseFile(const kestrane::ui::FileDialogSettings& dialog) override {
        return dialog.forSaving ? output_ : source_;
    }
    void ShowMessage(QMessageBox::Icon, const QString&, const QString& text) override { Unexpected(text); }
    bool AskYesNo(const QString&, const QString&, const QString&) override { return false; }
    bool OpenInViewer(const QString&) override { return true; }
    void ShowFileText(const QString&, const QString&) override {}

    bool failed = false;

private:
    void Unexpected(const QString& text) {
        std::fprintf(stderr, "window_bench: %s\n", qPrintable(text));
        failed = true;
    }

    QString source_;
    QString output_;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_bench SOURCE OUTPUT\n");
        return 2;
    }
    BenchDialogs dialogs(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    kestrane::ui::TForm1 window(dialogs);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    window.cmboDateFmt->setCurrentIndex(0);
    emit window.cmboDateFmt->activated(0);
    window.RButtonV36->click();
    QTest::keyClicks(window.edtOp, "n0call");

    const Clock::time_point start = Clock::now();
    window.Button1->click();
    const Clock::time_point runStart = Clock::now();
    window.btnStart->click();
    const double run = SecondsSince(runStart);
    const double total = SecondsSince(start);

    if (dialogs.failed || !window.btnStart->isEnabled()) return 1;
    std::printf("%.3f %.3f %s\n", total, run, qPrintable(window.LabelCount->text()));
    return 0;
}
