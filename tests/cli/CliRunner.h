#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "TempDir.h"

namespace kestrane::cli {

// Runs the built kestrane2adif-cli through the shell and collects what it
// printed and its exit code.
struct CommandResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// before runs in the same shell first (it may start a writer into a pipe).
// A command that hangs is a fault of its own: it is ended after two minutes,
// far beyond any run the tests make, and then exits with 124.
inline CommandResult RunCli(const std::string& arguments, const testing::TempDir& dir,
                            const std::string& before = "") {
    const std::string errFile = dir.File("stderr.txt");
    const std::string command =
        before + "timeout -k 5 120 " + Quoted(KESTRANE_CLI_PATH) + " " + arguments + " 2>" + Quoted(errFile);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
    CommandResult result;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = testing::ReadBytes(errFile);
    return result;
}

}  // namespace kestrane::cli
