#include "DataFolderChoice.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <system_error>

#include <CLI/CLI.hpp>

#include "DataFolderFiles.h"
#include "SystemFile.h"
#include "UserDataFolder.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;

// The current folder as earlier runs named it, or empty when the system
// cannot say (it was removed).
std::string CurrentFolder() {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

bool HoldsLookupDatabase(const std::string& folder) {
    std::error_code error;
    return !folder.empty() && fs::exists(fs::path(folder) / datafolder::kLookupDatabase, error);
}

std::optional<std::string> PreparedOwnFolder(const std::string& current, std::string_view command,
                                             std::ostream& err) {
    try {
        const std::string folder = PrepareOwnDataFolder();
        if (folder.empty()) {
            err << command
                << ": the current folder holds no lookup.mdb, and neither XDG_DATA_HOME nor HOME names a "
                   "per-user data folder: give one with --data-dir\n";
            return std::nullopt;
        }
        // A run in the current folder says nothing, whichever rule chose it.
        const bool inCurrentFolder = !current.empty() && IsSameFile(current, folder);
        if (!inCurrentFolder) err << command << ": using the data folder " << folder << '\n';
        return folder;
    } catch (const std::exception& error) {
        err << command << ": the per-user data folder cannot be prepared: " << error.what() << '\n';
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> DataFolderForRun(const std::string& dataDirOption, std::string_view command,
                                            std::ostream& err) {
    if (!dataDirOption.empty()) return dataDirOption;
    const std::string current = CurrentFolder();
    if (HoldsLookupDatabase(current)) return current;
    return PreparedOwnFolder(current, command, err);
}

void AddDataDirOption(CLI::App& subcommand, std::string& dataDir, std::string_view holds) {
    subcommand.add_option("--data-dir", dataDir,
                          "Folder with " + std::string(holds) +
                              " (default: the current folder when it holds lookup.mdb, otherwise the per-user "
                              "data folder)");
}

}  // namespace kestrane::cli
