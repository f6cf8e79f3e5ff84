#pragma once

#include <string>

namespace kestrane::ui {

class DialogSeam;

// The window's start-up folder, where lookup.mdb and States.txt are read and
// KSTR.ERR is written, chosen as the batch command chooses its data folder
// (cli/DataFolderChoice.cpp), so that a fresh install works from anywhere:
// - the per-user data folder when ownFolderAsked (--user-data-folder, as the
//   desktop menu starts the window);
// - otherwise the current folder when it holds lookup.mdb;
// - otherwise the per-user data folder.
// The per-user folder is prepared (filled from the installed data) before
// it is entered. When it cannot be named (neither XDG_DATA_HOME nor HOME
// is set) the current folder stays; when it cannot be prepared, the reason
// is shown in an error box and the current folder stays too. FormCreate
// takes the process's current folder as its start-up folder.
void EnterStartFolder(bool ownFolderAsked, DialogSeam& dialogs);

// True when folder is the per-user data folder that the environment names.
bool IsUserDataFolder(const std::string& folder);

}  // namespace kestrane::ui
