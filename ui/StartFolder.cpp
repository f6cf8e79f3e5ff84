#include "StartFolder.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QGuiApplication>

#include "DataFolderFiles.h"
#include "DialogSeam.h"
#include "SystemFile.h"
#include "UserDataFolder.h"

namespace kestrane::ui {
namespace {

namespace fs = std::filesystem;

bool CurrentFolderHoldsLookup() {
    std::error_code error;
    return fs::exists(fs::current_path(error) / datafolder::kLookupDatabase, error);
}

void EnterUserDataFolder(DialogSeam& dialogs) {
    try {
        const std::string folder = PrepareOwnDataFolder();
        if (!folder.empty()) QDir::setCurrent(QString::fromStdString(folder));
    } catch (const std::exception& error) {
        dialogs.ShowMessage(QMessageBox::Critical, QGuiApplication::applicationDisplayName(),
                            QString::fromLocal8Bit(error.what()));
    }
}

}  // namespace

void EnterStartFolder(bool ownFolderAsked, DialogSeam& dialogs) {
    if (ownFolderAsked || !CurrentFolderHoldsLookup()) EnterUserDataFolder(dialogs);
}

bool IsUserDataFolder(const std::string& folder) {
    const std::string own = UserDataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return !own.empty() && IsSameFile(folder, own);
}

}  // namespace kestrane::ui
