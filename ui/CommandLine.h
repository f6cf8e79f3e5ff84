#pragma once

#include <optional>

class QApplication;

namespace kestrane::ui {

// The window's command line, read twice: before the application is made,
// for the answers that need no display, and by Qt's own parser after.

// Prints the help (--help, -h, -?) or the version (--version, -v), in the
// batch command's style, before any window system is reached, so that both
// work without a display; gives the exit status. Nothing when the command
// line asks for the window (or for Qt's --help-all, which Qt answers).
std::optional<int> AnswerWithoutDisplay(int argc, char* argv[]);

// Qt's parse, once application exists: Qt's own options are taken, and a
// wrong option or --help-all ends the program as Qt's parser ends it. True
// when --user-data-folder is given.
bool UserDataFolderAsked(const QApplication& application);

}  // namespace kestrane::ui
