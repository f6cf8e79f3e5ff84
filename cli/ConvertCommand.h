#pragma once

#include <iosfwd>
#include <string>

#include "RunChoices.h"

namespace CLI {
class App;
}

namespace kestrane::cli {

// "convert": the same conversion as the window's Start, for big logs,
// scripts and machines without a desktop. The data folder stands for the
// window's start-up folder: lookup.mdb and States.txt are read there and
// KSTR.ERR is written there. Unlike the window it writes through a large
// buffer, an output "-" is standard output, it can find the date order of a
// .TXT log from the log itself, and it can write the text values as UTF-8
// or plain ASCII.
class ConvertCommand {
public:
    explicit ConvertCommand(CLI::App& app);

    bool Chosen() const;
    // Runs the conversion; returns an exit code (ExitCodes.h), kExitBySignal
    // plus the signal's number when SIGINT, SIGTERM or SIGHUP stopped it.
    // outputClosed: standard output was closed when the program started,
    // which an output "-" refuses before anything is done.
    int Run(std::ostream& err, bool errIsTerminal, bool outputClosed) const;

private:
    int CompleteChoices(RunChoices& choices, std::ostream& err) const;

    CLI::App* subcommand_;
    std::string operatorCall_;
    std::string dateOrder_;
    std::string layout_;
    std::string charset_ = "as-is";
    std::string dataDir_;
    std::string source_;
    std::string output_;
};

}  // namespace kestrane::cli
