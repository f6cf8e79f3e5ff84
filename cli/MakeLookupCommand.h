#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace kestrane::cli {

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

}  // namespace kestrane::cli
