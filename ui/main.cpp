#include <csignal>
#include <exception>
#include <string>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

#include "QtDialogs.h"
#include "StandardDescriptors.h"
#include "Unit1.h"
#include "UserDataFolder.h"
#include "Version.h"

namespace {

// Started from the desktop menu, the window starts in the user's own data
// folder, filled from the installed data on every start where a file is
// missing; otherwise the current folder is the start-up folder. The batch
// command prepares the same folder the same way.
void EnterUserDataFolder(kestrane::ui::DialogSeam& dialogs) {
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

    kestrane::ui::QtDialogs dialogs;
    if (options.isSet(userDataFolder)) EnterUserDataFolder(dialogs);
    kestrane::ui::TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
