#pragma once

#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace kestrane {
class ConverterCore;
}

namespace kestrane::cli {

// What convert and lookup share before a run: the data folder, standard
// output and the lookup database; and how a step that fails is reported.

// Adds --data-dir to subcommand; holds says what the folder holds.
void AddDataDirOption(CLI::App& subcommand, std::string& dataDir, std::string_view holds);

// The data folder of a convert or lookup run: where lookup.mdb and
// States.txt are read and KSTR.ERR is written.
// - --data-dir, when given (dataDirOption not empty);
// - otherwise the current folder, when it holds lookup.mdb;
// - otherwise the per-user data folder, prepared as the window prepares it
//   when the desktop menu starts it; which one is said on err.
// nullopt, with the reason on err (prefixed with command), when the
// per-user folder cannot be named or prepared.
std::optional<std::string> DataFolderForRun(const std::string& dataDirOption, std::string_view command,
                                            std::ostream& err);

// False, with the reason on err (prefixed with command), when standard
// output was closed when the program started: a result meant for it has
// nowhere to go.
bool StandardOutputOpen(bool outputClosed, std::string_view command, std::ostream& err);

// Runs step; false, with its error on err (prefixed with command), when it
// throws.
template <typename Step>
bool RanOrReported(Step&& step, std::string_view command, std::ostream& err) {
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        err << command << ": " << error.what() << '\n';
        return false;
    }
}

// Opens the lookup of core as choosing a log in the window does. False,
// with the reason on err, when the database cannot be opened at all; an
// empty table is said on err only when emptyTableSaid.
bool LookupOpened(ConverterCore& core, std::ostream& err, bool emptyTableSaid);

}  // namespace kestrane::cli
