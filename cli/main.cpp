// kestrane2adif-cli: the batch command. Each subcommand lives in its own
// file; main only parses the command line and runs the chosen one.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "CommandSteps.h"
#include "Commands.h"
#include "ExitCodes.h"
#include "StandardDescriptors.h"
#include "StopSignals.h"
#include "Version.h"

namespace {

// The help and the version go through the C++ streams; one that is lost
// (a full disk, a reader gone) must not end in success.
int CheckedHelpExit(int code) {
    std::cout.flush();
    if (std::cout) return code;
    std::cerr << "kestrane2adif-cli: cannot write to standard output\n";
    return kestrane::cli::kExitError;
}

// A stopped run has cleaned up: end by its signal, as it would have ended.
int Finish(int code) {
    if (code > kestrane::cli::kExitBySignal) kestrane::cli::EndBySignal(code - kestrane::cli::kExitBySignal);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: no file may land on a closed standard descriptor.
    const bool outputClosed = kestrane::FillClosedStandardDescriptors();
    // A file-size limit then fails the write with a message instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that went away fails the write (EPIPE) like any lost output,
    // so the problem file is still completed and the exit status is 1.
    std::signal(SIGPIPE, SIG_IGN);
    CLI::App app{"Kestrane to ADIF Converter, batch command", "kestrane2adif-cli"};
    app.set_version_flag("--version", kestrane::kVersion, "Print the version and exit");
    app.require_subcommand(1);
    const kestrane::cli::ConvertCommand convert(app);
    const kestrane::cli::MakeLookupCommand makeLookup(app);
    const kestrane::cli::LookupCommand lookup(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Prints help for --help, the reason otherwise.
        const int code = app.exit(error);
        return CheckedHelpExit(code == 0 ? kestrane::cli::kExitOk : kestrane::cli::kExitUsage);
    }

    using kestrane::cli::RunWithinMemory;
    if (convert.Chosen()) {
        const bool errIsTerminal = ::isatty(STDERR_FILENO) == 1;
        return Finish(RunWithinMemory([&] { return convert.Run(std::cerr, errIsTerminal, outputClosed); }, "convert",
                                      std::cerr));
    }
    if (makeLookup.Chosen()) return RunWithinMemory([&] { return makeLookup.Run(std::cerr); }, "make-lookup", std::cerr);
    if (lookup.Chosen()) {
        return RunWithinMemory([&] { return lookup.Run(STDIN_FILENO, std::cerr, outputClosed); }, "lookup", std::cerr);
    }
    return kestrane::cli::kExitUsage;
}
