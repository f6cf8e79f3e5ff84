#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"

namespace kestrane::cli {

struct CommandResult {
    int exitCode = -1;  // -1: ended by a signal
    std::string out;
    std::string err;
};

// The words of option text written in a test ("--layout ver306"), one
// argument each. Paths never go through it: they are arguments of their own.
std::vector<std::string> Words(std::string_view text);

// Runs the built kestrane2adif-cli with arguments as a child process (see
// ChildProcess) and collects what it printed and its exit code; its
// standard input reads stdinPath. What it prints lands in files in dir.
// A command that hangs is a fault of its own: it is ended after two
// minutes, far beyond any run the tests make, and then exits with 124.
CommandResult RunCli(const std::vector<std::string>& arguments, const testing::TempDir& dir,
                     const std::string& stdinPath = "/dev/null");

}  // namespace kestrane::cli
