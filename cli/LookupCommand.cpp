#include "Commands.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "ByteText.h"
#include "CallLineReader.h"
#include "ConverterCore.h"
#include "CommandSteps.h"
#include "DataFolderChoice.h"
#include "ExitCodes.h"
#include "OutputFile.h"
#include "TerminalObserver.h"

namespace kestrane::cli {
namespace {

// How much of a line that is too long the answer shows.
constexpr std::size_t kShownBytes = 64;

// Writes one call's line; true when it resolved without a problem.
bool PrintLookup(ConverterCore& core, const std::string& call, OutputFile& out) {
    const DxccAnswer found = core.LookupCall(call);
    std::string line = call + '\t';
    const bool resolved = found.problem.empty();
    if (resolved) {
        line.append(found.number).append("\t").append(found.name);
    } else {
        line.append("\t").append(found.problem);
    }
    out.Write(line.append("\n"));
    return resolved;
}

// A line that is far too long for a call is answered without a lookup, by
// its start and its length, as a log line is reported.
bool AnswerLine(ConverterCore& core, const CallLine& line, OutputFile& out) {
    if (line.TooLong()) {
        out.Write(std::string(line.text.substr(0, kShownBytes)) + " ... (" + std::to_string(line.length) +
                  " bytes)\t\tCall too long\n");
        return false;
    }
    const std::string call(TrimControlAndBlanks(line.text));
    return call.empty() || PrintLookup(core, call, out);
}

// Answers go out in blocks, and before every wait for more calls; a failed
// write, the last one included, is an error that names standard output.
bool AnswerAll(ConverterCore& core, const std::vector<std::string>& calls, int input) {
    OutputFile out(SystemFile::StandardOutput(), WriteMode::Buffered);
    bool allResolved = true;
    try {
        for (const std::string& call : calls) allResolved = PrintLookup(core, call, out) && allResolved;
        if (calls.empty()) {
            ReadCallLines(
                input, [&](const CallLine& line) { allResolved = AnswerLine(core, line, out) && allResolved; },
                [&out] { out.Flush(); });
        }
    } catch (...) {
        // The answers given before the failure still go out.
        out.FlushAndCloseQuietly();
        throw;
    }
    out.Close();
    return allResolved;
}

}  // namespace

LookupCommand::LookupCommand(CLI::App& app)
    : subcommand_(app.add_subcommand("lookup", "Print the DXCC entity of call signs, as a conversion finds it")) {
    AddDataDirOption(*subcommand_, dataDir_, "lookup.mdb");
    subcommand_->add_option("CALL", calls_, "Call signs; read from standard input, one per line, when none are given");
}

bool LookupCommand::Chosen() const { return subcommand_->parsed(); }

int LookupCommand::Run(int input, std::ostream& err, bool outputClosed) const {
    if (!StandardOutputOpen(outputClosed, "lookup", err)) return kExitError;
    const std::optional<std::string> dataDir = DataFolderForRun(dataDir_, "lookup", err);
    if (!dataDir) return kExitError;
    TerminalObserver observer(err, Progress::Hidden);
    ConverterCore core(*dataDir, observer);
    if (!LookupOpened(core, err, false)) return kExitError;
    bool allResolved = false;
    if (!RanOrReported([&] { allResolved = AnswerAll(core, calls_, input); }, "lookup", err)) return kExitError;
    return allResolved ? kExitOk : kExitError;
}

}  // namespace kestrane::cli
