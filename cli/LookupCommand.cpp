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
#include "QsoMoment.h"
#include "TerminalObserver.h"

namespace kestrane::cli {
namespace {

// How much of a line that is too long the answer shows.
constexpr std::size_t kShownBytes = 64;

// "YYYYMMDD" or "YYYYMMDDHHMM" as a moment; nothing for anything else.
std::optional<QsoMoment> MomentOfDateOption(std::string_view text) {
    if (text.size() != 8 && text.size() != 12) return std::nullopt;
    return QsoMomentOf(text.substr(0, 8), text.substr(8));
}

// Writes one call's line; true when it resolved without a problem.
bool PrintLookup(ConverterCore& core, const std::string& call, QsoMoment when, OutputFile& out) {
    const DxccAnswer found = core.LookupCall(call, when);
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
bool AnswerLine(ConverterCore& core, const CallLine& line, QsoMoment when, OutputFile& out) {
    if (line.TooLong()) {
        out.Write(std::string(line.text.substr(0, kShownBytes)) + " ... (" + std::to_string(line.length) +
                  " bytes)\t\tCall too long\n");
        return false;
    }
    const std::string call(TrimControlAndBlanks(line.text));
    return call.empty() || PrintLookup(core, call, when, out);
}

// Answers go out in blocks, and before every wait for more calls; a failed
// write, the last one included, is an error that names standard output.
bool AnswerAll(ConverterCore& core, const std::vector<std::string>& calls, QsoMoment when, int input) {
    OutputFile out(SystemFile::StandardOutput(), WriteMode::Buffered);
    bool allResolved = true;
    try {
        for (const std::string& call : calls) allResolved = PrintLookup(core, call, when, out) && allResolved;
        if (calls.empty()) {
            ReadCallLines(
                input, [&](const CallLine& line) { allResolved = AnswerLine(core, line, when, out) && allResolved; },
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
    subcommand_
        ->add_option("--date", date_,
                     "Answer as of this UTC day, or day and time, YYYYMMDD or YYYYMMDDHHMM (default: today)")
        ->check([](const std::string& text) {
            return MomentOfDateOption(text) ? std::string() : "not a day YYYYMMDD or a moment YYYYMMDDHHMM: " + text;
        });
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
    const QsoMoment when = date_.empty() ? kToday : *MomentOfDateOption(date_);
    if (!RanOrReported([&] { allResolved = AnswerAll(core, calls_, when, input); }, "lookup", err)) return kExitError;
    return allResolved ? kExitOk : kExitError;
}

}  // namespace kestrane::cli
