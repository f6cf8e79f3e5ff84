#include <csignal>
#include <exception>
#include <optional>
#include <string>

#include <QApplication>
#include <QDir>

#include "CommandLine.h"
#include "QtDialogs.h"
#include "StandardDescriptors.h"
#include "Unit1.h"
#include "UserDataFolder.h"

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
    if (const std::optional<int> answered = kestrane::ui::AnswerWithoutDisplay(argc, argv)) return *answered;

    QApplication application(argc, argv);
    const bool userDataFolder = kestrane::ui::UserDataFolderAsked(application);
    kestrane::ui::QtDialogs dialogs;
    if (userDataFolder) EnterUserDataFolder(dialogs);
    kestrane::ui::TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
