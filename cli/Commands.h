#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "RunChoices.h"
#include "SystemFile.h"

namespace CLI {
class App;
}

namespace kestrane::cli {

// The subcommands of the batch command. Each registers itself and its
// arguments on the command line parser, says whether the parsed command
// line chose it, and runs.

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
    int CompleteChoices(RunChoices& choices, std::optional<SystemFile>& surveyedLog, std::ostream& err) const;

    CLI::App* subcommand_;
    std::string operatorCall_;
    std::string dateOrder_;
    std::string layout_;
    std::string charset_ = "as-is";
    std::string dataDir_;
    std::string source_;
    std::string output_;
};

// "make-lookup COUNTRY_FILE OUT.mdb": builds a lookup database from the
// country file in its CSV or text form, so that users keep their DXCC data
// current.
class MakeLookupCommand {
public:
    // Registers the subcommand and its arguments on app.
    explicit MakeLookupCommand(CLI::App& app);

    bool Chosen() const;
    // Runs the command; returns an exit code (ExitCodes.h). Its closing
    // line goes to standard output. SIGHUP, SIGINT or SIGTERM during the run
    // remove the unfinished database and end the program by that signal.
    int Run(std::ostream& err) const;

private:
    CLI::App* subcommand_;
    std::string countryFile_;
    std::string outputPath_;
};

// "lookup [--data-dir DIR] CALL...": resolves call signs with the very
// resolver a conversion uses and prints one line per call, tab-separated:
// the call, the DXCC number and the entity's name, or the call, an empty
// number and the problem text as KSTR.ERR would hold it. Reads calls from
// standard input, one per line, when none are given; a line longer than
// 1 MiB is answered "Call too long" by its start and its length.
class LookupCommand {
public:
    explicit LookupCommand(CLI::App& app);

    bool Chosen() const;
    // Reads calls from descriptor input when none were given and writes the
    // answers to standard output; outputClosed: standard output was closed
    // when the program started, which is refused before anything is done.
    // Returns kExitOk when every call resolved, kExitError otherwise.
    int Run(int input, std::ostream& err, bool outputClosed) const;

private:
    CLI::App* subcommand_;
    std::string dataDir_;
    std::vector<std::string> calls_;
    std::string date_;  // empty: today
};

}  // namespace kestrane::cli
