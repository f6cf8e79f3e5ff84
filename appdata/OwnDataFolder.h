#pragma once

#include <string>

namespace kestrane {

// The per-user data folder of whoever runs this program, named from the
// environment (UserDataFolderPath) and made ready from the installed data
// beside the running program (PrepareUserDataFolder): what the window does
// when the desktop menu starts it, and the batch command when its current
// folder holds no lookup.mdb, so that both find the same data. Returns the
// folder; empty when neither XDG_DATA_HOME nor HOME names one. Raises
// std::runtime_error naming the folder when it cannot be prepared.
std::string PrepareOwnDataFolder();

}  // namespace kestrane
