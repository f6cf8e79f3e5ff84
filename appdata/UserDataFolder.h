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
// from sharedFolder (none when sharedFolder is empty), each whole or not at
// all (CopyWholeUnlessPresent): a later run that finds a file there may
// trust it. Throws std::runtime_error with a readable message, that names
// the reason, when the folder cannot be created or a file cannot be copied.
void PrepareUserDataFolder(const std::string& folder, const std::string& sharedFolder);

// The per-user data folder of whoever runs this program, named from the
// environment (UserDataFolderPath) and made ready from the installed data
// beside the running program (PrepareUserDataFolder): what the window does
// when the desktop menu starts it, and the batch command when its current
// folder holds no lookup.mdb, so that both find the same data. Returns the
// folder; empty when neither XDG_DATA_HOME nor HOME names one. Raises
// std::runtime_error naming the folder when it cannot be prepared.
std::string PrepareOwnDataFolder();

// The installed data folder (lookup.mdb and States.txt as the package ships
// them) at its place relative to programFolder (RunningProgramFolder of
// RunningProgram.h), so that an installed tree may be moved; empty when
// programFolder is.
std::string InstalledDataFolder(const std::string& programFolder);

}  // namespace kestrane
