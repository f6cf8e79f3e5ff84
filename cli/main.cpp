// kestrane2adif-cli: the batch command. Each subcommand lives in its own
// file; main only parses the command line and runs the chosen one.

#include <unistd.h>

#include <csignal>
#include <iostream>

#include <CLI/CLI.hpp>

#include "ConvertCommand.h"
#include "ExitCodes.h"
#include "LookupCommand.h"
#include "MakeLookupCommand.h"
#include "Version.h"

int main(int argc, char** argv) {
    // A file-size limit then fails the write with a message instead of
    // killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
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
        return code == 0 ? kestrane::cli::kExitOk : kestrane::cli::kExitUsage;
    }

    if (convert.Chosen()) return convert.Run(std::cerr, ::isatty(STDERR_FILENO) == 1);
    if (makeLookup.Chosen()) return makeLookup.Run(std::cout, std::cerr);
    if (lookup.Chosen()) return lookup.Run(std::cin, std::cout, std::cerr);
    return kestrane::cli::kExitUsage;
}
