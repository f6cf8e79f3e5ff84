#include "LookupCommand.h"

#include <exception>
#include <filesystem>
#include <istream>
#include <ostream>

#include <CLI/CLI.hpp>

#include "ByteText.h"
#include "ConverterCore.h"
#include "ExitCodes.h"
#include "TerminalObserver.h"

namespace kestrane::cli {
namespace {

// Prints one call's line; true when it resolved without a problem.
bool PrintLookup(ConverterCore& core, const std::string& call, std::ostream& out) {
    const DxccLookup found = core.LookupCall(call);
    out << call << '\t';
    if (!found.problem.empty()) {
        out << '\t' << found.problem << '\n';
        return false;
    }
    out << found.number << '\t' << core.LastEntityName().value_or("") << '\n';
    return true;
}

}  // namespace

LookupCommand::LookupCommand(CLI::App& app)
    : subcommand_(app.add_subcommand("lookup", "Print the DXCC entity of call signs, as a conversion finds it")) {
    subcommand_->add_option("--data-dir", dataDir_, "Folder with lookup.mdb (default: current folder)");
    subcommand_->add_option("CALL", calls_, "Call signs; read from standard input, one per line, when none are given");
}

bool LookupCommand::Chosen() const { return subcommand_->parsed(); }

int LookupCommand::Run(std::istream& in, std::ostream& out, std::ostream& err) const {
    const std::string dataDir = dataDir_.empty() ? std::filesystem::current_path().string() : dataDir_;
    TerminalObserver observer(err, Progress::Hidden);
    ConverterCore core(dataDir, observer);
    const lookup::LookupOpenResult opened = core.OpenLookup();
    if (opened.status == lookup::LookupStatus::OpenFailed) {
        err << "Error opening database.\n" << opened.message << '\n';
        return kExitError;
    }
    bool allResolved = true;
    try {
        for (const std::string& call : calls_) allResolved = PrintLookup(core, call, out) && allResolved;
        if (calls_.empty()) {
            std::string line;
            while (std::getline(in, line)) {
                const std::string call(TrimControlAndBlanks(line));
                if (!call.empty()) allResolved = PrintLookup(core, call, out) && allResolved;
            }
        }
    } catch (const std::exception& error) {
        err << "lookup: " << error.what() << '\n';
        return kExitError;
    }
    return allResolved ? kExitOk : kExitError;
}

}  // namespace kestrane::cli
