#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace kestrane::cli {

// The data folder of convert and lookup: the option that names it and the
// folder a run uses without it.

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

}  // namespace kestrane::cli
