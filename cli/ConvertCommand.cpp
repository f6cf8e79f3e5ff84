#include "Commands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "ConverterCore.h"
#include "CommandSteps.h"
#include "DataFolderChoice.h"
#include "DateOrderSurvey.h"
#include "ExitCodes.h"
#include "OwnFiles.h"
#include "StopRequest.h"
#include "StopSignals.h"
#include "SystemFile.h"
#include "TerminalObserver.h"

namespace kestrane::cli {
namespace {

// "auto" has no order of its own: the log decides (ChooseDateOrderFromLog).
const std::map<std::string, std::optional<DateOrder>> kDateOrders = {
    {"MMDDYY", DateOrder::MMDDYY}, {"DDMMYY", DateOrder::DDMMYY}, {"YYMMDD", DateOrder::YYMMDD},
    {"YYDDMM", DateOrder::YYDDMM}, {"auto", std::nullopt}};
const std::map<std::string, Layout> kLayouts = {{"ver306", Layout::Ver306}, {"other", Layout::Other}};
const std::map<std::string, OutputCharset> kCharsets = {
    {"as-is", OutputCharset::AsIs}, {"utf-8", OutputCharset::Utf8}, {"ascii", OutputCharset::Ascii}};

// "A and B", "A, B and C": the names in the order that --help lists them.
std::string NameList(const std::vector<DateOrder>& orders) {
    std::vector<std::string_view> names;
    for (const DateOrder order : orders) names.push_back(DateOrderName(order));
    std::sort(names.begin(), names.end());
    std::string list(names.front());
    for (std::size_t i = 1; i < names.size(); ++i) list.append(i + 1 == names.size() ? " and " : ", ").append(names[i]);
    return list;
}

int RefuseAutoOrder(std::ostream& err, const std::string& reason) {
    err << "convert: " << reason << ": choose one with --date-order\n";
    return kExitUsage;
}

// Today's date, YYYYMMDD, in UTC as the log's dates are.
std::string TodayInUtc() {
    const std::chrono::year_month_day today{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(today.year()),
                  static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day()));
    return text;
}

// How the survey decided, for err.
std::string Decision(const DateOrderSurvey& survey, DateOrder order) {
    const DateOrderEvidence& evidence = survey.evidence[static_cast<std::size_t>(order)];
    return "date order " + std::string(DateOrderName(order)) + ": " + std::to_string(evidence.datedLines) + " of " +
           std::to_string(survey.lines) + " lines give a calendar date up to today, " +
           std::to_string(evidence.forwardSteps) + " of " + std::to_string(evidence.steps) +
           " steps forward in time";
}

// "--date-order auto": the order that the .TXT log's dates at sourcePath
// pick (DateOrderSurvey: calendar dates up to today, and time order) goes
// into choices.dateOrder and is said on err; the log, opened once, goes into surveyed, back at its
// start, for the run to convert the very file it surveyed. Returns kExitOk
// then. A tie at the top, a log without a single date and a source that
// cannot be read twice (a pipe) are refused with kExitUsage, a source that
// cannot be read with kExitError, the reason on err.
int ChooseDateOrderFromLog(const std::string& sourcePath, RunChoices& choices, std::optional<SystemFile>& surveyed,
                           std::ostream& err) {
    if (const std::optional<std::string_view> kind = ReadsOnlyOnce(sourcePath)) {
        return RefuseAutoOrder(err, "--date-order auto reads the log twice, and " + sourcePath + " is " +
                                        std::string(*kind) + ", which can be read only once");
    }
    DateOrderSurvey survey;
    const auto surveyLog = [&] {
        // A pipe that took the path since is refused without waiting.
        surveyed = SystemFile::OpenRegularForReading(sourcePath, SystemFile::ReadLock::None);
        survey = SurveyDateOrders(*surveyed, TodayInUtc());
    };
    if (!RanOrReported(surveyLog, "convert", err)) return kExitError;
    if (survey.evidence[static_cast<std::size_t>(survey.best.front())].datedLines == 0) {
        return RefuseAutoOrder(err, "no line of " + sourcePath + " has a date in any order");
    }
    if (survey.best.size() > 1) return RefuseAutoOrder(err, "the dates fit " + NameList(survey.best));
    choices.dateOrder = survey.best.front();
    err << "convert: " << Decision(survey, survey.best.front()) << '\n';
    return kExitOk;
}

// The problem file keeps the problems found so far; a named output would
// end on a whole record and look complete, so the run took it away.
void ReportStop(int signal, const RunChoices& choices, std::ostream& err) {
    err << "convert: stopped by SIG" << ::sigabbrev_np(signal);
    if (!choices.outputToStandardOutput) err << "; the unfinished output file " << choices.outputPath << " was removed";
    err << '\n';
}

// A state table that cannot be read leaves contacts without a state field;
// the run goes on, as the window does.
void LoadStates(ConverterCore& core, std::ostream& err) {
    try {
        core.LoadStates();
    } catch (const std::exception& error) {
        err << error.what() << "; no state fields will be written.\n";
    }
}

// Runs the conversion with the stop signals caught, and reports how it ended.
int Convert(ConverterCore& core, const RunChoices& choices, std::optional<SystemFile> surveyedLog,
            TerminalObserver& observer, std::ostream& err) {
    const StopSignalHandlers stopSignals;
    try {
        const RunSummary summary = core.Run(choices, std::move(surveyedLog));
        observer.EndProgress();
        err << summary.recordsWritten << " QSO's written.\n";
        if (summary.problems > 0) {
            err << summary.problems << " record(s) had problems. See " << core.ProblemFilePath() << '\n';
        }
        return kExitOk;
    } catch (const RunInterrupted& stop) {
        observer.EndProgress();
        ReportStop(stop.Signal(), choices, err);
        return kExitBySignal + stop.Signal();
    } catch (const std::bad_alloc&) {
        // Its own text names no file and no reason a user can act on.
        observer.EndProgress();
        err << "convert: " << choices.sourcePath << ": not enough memory to convert it\n";
        return kExitError;
    } catch (const std::exception& error) {
        observer.EndProgress();
        err << "convert: " << error.what() << '\n';
        return kExitError;
    }
}

}  // namespace

ConvertCommand::ConvertCommand(CLI::App& app)
    : subcommand_(app.add_subcommand("convert", "Convert a .DAT or .TXT log into an ADIF file")) {
    subcommand_->add_option("--operator", operatorCall_, "Your own call sign, written into every record")
        ->required();
    subcommand_->add_option("--date-order", dateOrder_,
                            "Order of the date column of a .TXT log; auto takes the order that the log's dates fit best")
        ->transform(CLI::IsMember(kDateOrders, CLI::ignore_case));
    subcommand_->add_option("--layout", layout_, "Column layout of a .TXT log")
        ->transform(CLI::IsMember(kLayouts, CLI::ignore_case));
    subcommand_->add_option("--charset", charset_,
                            "How text values are written: the log's bytes as they are, UTF-8, or plain ASCII")
        ->transform(CLI::IsMember(kCharsets, CLI::ignore_case))
        ->capture_default_str();
    AddDataDirOption(*subcommand_, dataDir_, "lookup.mdb and States.txt, where KSTR.ERR is written");
    subcommand_->add_option("SOURCE", source_, "The log to convert (.DAT or .TXT)")->required();
    subcommand_->add_option("OUTPUT", output_, "The ADIF file to write; - writes it to standard output")
        ->required();
}

bool ConvertCommand::Chosen() const { return subcommand_->parsed(); }

int ConvertCommand::Run(std::ostream& err, bool errIsTerminal, bool outputClosed) const {
    RunChoices choices{source_, output_, operatorCall_, std::nullopt, Layout::None};
    choices.outputToStandardOutput = output_ == "-";
    std::optional<SystemFile> surveyedLog;
    if (const int usage = CompleteChoices(choices, surveyedLog, err); usage != kExitOk) return usage;
    if (choices.outputToStandardOutput && !StandardOutputOpen(outputClosed, "convert", err)) return kExitError;
    const std::optional<std::string> dataFolder = DataFolderForRun(dataDir_, "convert", err);
    if (!dataFolder) return kExitError;
    const std::string& dataDir = *dataFolder;
    // An output (standard output too) over the source or the data folder's
    // own files is refused before the lookup database and the state table
    // are opened: an output over one of them has emptied it already, and
    // opening it would report a damaged file instead of the cause.
    if (!RanOrReported([&] { RefuseOwnFilesAsSourceOrOutput(choices, dataDir); }, "convert", err)) return kExitError;

    TerminalObserver observer(err, errIsTerminal ? Progress::Shown : Progress::Hidden);
    // Buffered: a big log costs no system call per record. What was
    // converted before an error is still written before it is reported.
    ConverterCore core(dataDir, observer, WriteMode::Buffered);
    if (!LookupOpened(core, err, true)) return kExitError;
    LoadStates(core, err);
    return Convert(core, choices, std::move(surveyedLog), observer, err);
}

// The kind of the source and, for a .TXT log, the date order and layout
// (with the log it surveyed for "auto"); an exit code other than kExitOk
// when the command line does not say enough.
int ConvertCommand::CompleteChoices(RunChoices& choices, std::optional<SystemFile>& surveyedLog,
                                    std::ostream& err) const {
    const SourceKind kind = choices.sourceKind = ClassifySource(source_);
    if (kind == SourceKind::None) {
        err << "convert: " << source_ << ": the source must be a .DAT or a .TXT log\n";
        return kExitUsage;
    }
    // The parser accepts a value in any letter case and hands on the
    // spelling of the table, so every value is found there.
    choices.charset = kCharsets.at(charset_);
    if (kind != SourceKind::CommaSeparated) return kExitOk;
    if (dateOrder_.empty() || layout_.empty()) {
        err << "convert: a .TXT log needs --date-order and --layout\n";
        return kExitUsage;
    }
    choices.layout = kLayouts.at(layout_);
    choices.dateOrder = kDateOrders.at(dateOrder_);
    if (!choices.dateOrder) return ChooseDateOrderFromLog(source_, choices, surveyedLog, err);
    return kExitOk;
}

}  // namespace kestrane::cli
