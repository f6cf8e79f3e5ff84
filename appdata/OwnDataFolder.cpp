/*
 * Joins the path helpers: the environment names the target, the executable's place names the
 * source, and no target means no preparation.
 */
#include "OwnDataFolder.h"

#include <cstdlib>

#include "InstalledData.h"
#include "UserDataFolder.h"

namespace kestrane {

std::string PrepareOwnDataFolder() {
    const std::string folder = UserDataFolderPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) return folder;
    PrepareUserDataFolder(folder, InstalledDataFolder(RunningProgramFolder()));
    return folder;
}

}  // namespace kestrane
