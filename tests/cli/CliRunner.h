#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

namespace kestrane::cli {

using testing::CommandResult;

// The words of option text written in a test ("--layout ver306"), one
// argument each. Paths never go through it: they are arguments of their own.
std::vector<std::string> Words(std::string_view text);

// The command line that runs the built kestrane2adif-cli with arguments
// under the limit of RunCli, for a test that starts the child itself.
std::vector<std::string> CliCommand(const std::vector<std::string>& arguments);

// Runs the built kestrane2adif-cli with arguments (see RunToEnd); its
// standard input reads stdinPath. A command that hangs is a fault of its
// own: it is ended after two minutes, far beyond any run the tests make,
// and then exits with 124.
CommandResult RunCli(const std::vector<std::string>& arguments, const testing::TempDir& dir,
                     const std::string& stdinPath = "/dev/null");

}  // namespace kestrane::cli
