#pragma once

#include <string>

namespace kestrane {

// The folder of the running program, found from the system (on Linux the
// link /proc/self/exe, as Qt's applicationDirPath finds it); empty when the
// system does not say.
std::string RunningProgramFolder();

// The installed data folder (lookup.mdb and States.txt as the package ships
// them) at its place relative to programFolder, so that an installed tree
// may be moved; empty when programFolder is.
std::string InstalledDataFolder(const std::string& programFolder);

}  // namespace kestrane
