#include "UserDataFolder.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "DataFolderFiles.h"
#include "RunningProgram.h"
#include "WholeFileCopy.h"

namespace kestrane {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> kDataFiles = {datafolder::kLookupDatabase, datafolder::kStateTable};
constexpr std::string_view kFolderName = "kestrane2adif";

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

}  // namespace

std::string UserDataFolderPath(const char* xdgDataHome, const char* home) {
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (IsSet(xdgDataHome) && fs::path(xdgDataHome).is_absolute()) {
        return (fs::path(xdgDataHome) / kFolderName).string();
    }
    if (IsSet(home)) return (fs::path(home) / ".local" / "share" / kFolderName).string();
    return {};
}

void PrepareUserDataFolder(const std::string& folder, const std::string& sharedFolder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("Cannot create the folder \"" + folder + "\": " + error.message());
    // No shared folder known: nothing to copy, rather than files of
    // whatever folder is current.
    if (sharedFolder.empty()) return;
    for (std::string_view name : kDataFiles) {
        const fs::path target = fs::path(folder) / name;
        const fs::path source = fs::path(sharedFolder) / name;
        if (fs::exists(target, error) || !fs::exists(source, error)) continue;
        CopyWholeUnlessPresent(source.string(), target.string());
    }
}

std::string InstalledDataFolder(const std::string& programFolder) {
    if (programFolder.empty()) return {};
    return (fs::path(programFolder) / KESTRANE_SHARED_DATA_FROM_BINDIR).lexically_normal().string();
}

std::string PrepareOwnDataFolder() {
    const std::string folder = UserDataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) return folder;
    PrepareUserDataFolder(folder, InstalledDataFolder(RunningProgramFolder().path));
    return folder;
}

}  // namespace kestrane
