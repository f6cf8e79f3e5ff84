#include <csignal>
#include <exception>
#include <optional>
#include <string>

#include <QApplication>
#include <QCommandLineParser>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "DialogSeam.h"
#include "UserDataFolder.h"
#include "StandardDescriptors.h"
#include "Unit1.h"
#include "Version.h"

namespace {

using kestrane::ui::FileDialogSettings;

// The chosen file's full path, or nothing when the user cancelled.
std::optional<QString> RunFileDialog(const FileDialogSettings& settings) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(settings.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Neither dialog insists on an existing file: a missing source is
    // reported when the run tries to open it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(settings.filterName + " (" + settings.filterPatterns.join(' ') + ")");
    // The list shows the entry's name alone, without its patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    dialog.setDefaultSuffix(settings.defaultSuffix);
    dialog.setDirectory(settings.initialFolder.isEmpty() ? QDir::currentPath() : settings.initialFolder);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;

    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    // The next dialog without an initial folder of its own starts where
    // this one ended.
    if (settings.changesCurrentFolder) QDir::setCurrent(chosen.absolutePath());
    return chosen.absoluteFilePath();
}

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& caption, QString text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    // Message texts keep CR LF as their line break; Qt's labels want LF alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// The dialogs of the real program: Qt's file dialogs and message boxes,
// each modal to the active window, and QDesktopServices for the viewer.
class QtDialogs : public kestrane::ui::DialogSeam {
public:
    std::optional<QString> ChooseFile(const FileDialogSettings& dialog) override { return RunFileDialog(dialog); }
    void ShowMessage(QMessageBox::Icon kind, const QString& caption, const QString& text) override {
        ShowBox(kind, caption, text);
    }
    bool AskYesNo(const QString& caption, const QString& text) override {
        return ShowBox(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    // Whether a viewer started is not reported, as with any review offer.
    void OpenInViewer(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
};

// Started from the desktop menu, the window starts in the user's own data
// folder, filled from the installed data on every start where a file is
// missing; otherwise the current folder is the start-up folder. The batch
// command prepares the same folder the same way.
void EnterUserDataFolder(QtDialogs& dialogs) {
    try {
        const std::string folder = kestrane::PrepareOwnDataFolder();
        if (!folder.empty()) QDir::setCurrent(QString::fromStdString(folder));
    } catch (const std::exception& error) {
        dialogs.ShowMessage(QMessageBox::Critical, QApplication::applicationName(),
                            QString::fromLocal8Bit(error.what()));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // First of all: no file may land on a closed standard descriptor.
    kestrane::FillClosedStandardDescriptors();
    // A file-size limit then fails the write with a message instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QApplication::setApplicationVersion(kestrane::kVersion);
    QCommandLineParser options;
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption userDataFolder(
        "user-data-folder", "Start in the per-user data folder (as the desktop menu entry does).");
    options.addOption(userDataFolder);
    options.process(application);

    QtDialogs dialogs;
    if (options.isSet(userDataFolder)) EnterUserDataFolder(dialogs);
    kestrane::ui::TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
