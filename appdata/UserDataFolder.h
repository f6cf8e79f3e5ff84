#pragma once

#include <string>

namespace kestrane {

// The per-user data folder of a window started from the desktop menu and of
// the batch command outside a data folder:
// $XDG_DATA_HOME/kestrane2adif (or ~/.local/share/kestrane2adif). It holds
// the user's own lookup.mdb and States.txt, copied there from the shared
// data folder on first start and never overwritten afterwards, so that a
// user's own files win.

// The folder named by the XDG rules; empty when neither XDG_DATA_HOME nor
// HOME is set.
std::string UserDataFolderPath(const char* xdgDataHome, const char* home);

// Creates folder if needed and copies each data file that is missing there
// from sharedFolder (none when sharedFolder is empty). Throws std::runtime_error with a readable message when
// the folder cannot be created or a file cannot be copied.
void PrepareUserDataFolder(const std::string& folder, const std::string& sharedFolder);

}  // namespace kestrane
