#pragma once

#include <string>

namespace kestrane {

// Where the running program lies: path is its folder, with links resolved,
// so that ".." from it leads to the folder above the program's own; empty
// when the system does not say (on Linux the link /proc/self/exe, which is
// how Qt's applicationDirPath finds it too), and error then says why.
struct ProgramFolder {
    std::string path;
    std::string error;
};

ProgramFolder RunningProgramFolder();

}  // namespace kestrane
