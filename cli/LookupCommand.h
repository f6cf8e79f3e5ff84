#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace kestrane::cli {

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
};

}  // namespace kestrane::cli
