#include <csignal>
#include <optional>

#include <QApplication>

#include "CommandLine.h"
#include "QtDialogs.h"
#include "StandardDescriptors.h"
#include "StartFolder.h"
#include "Unit1.h"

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
    kestrane::ui::EnterStartFolder(userDataFolder, dialogs);
    kestrane::ui::TForm1 Form1(dialogs);
    Form1.show();
    return application.exec();
}
