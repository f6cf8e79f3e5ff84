#include "Conversion.h"

#include <array>
#include <string_view>
#include <utility>

#include "ConversionError.h"
#include "FixedLogReader.h"
#include "SystemFile.h"
#include "TextLogReader.h"

namespace kestrane {

Conversion::Conversion(std::string startDir, CountryResolver& resolver, RunObserver& observer,
                       std::string supportAddress, WriteMode writeMode)
    : startDir_(std::move(startDir)),
      supportAddress_(std::move(supportAddress)),
      resolver_(resolver),
      observer_(observer),
      writeMode_(writeMode),
      problems_(startDir_, writeMode) {}

RunSummary Conversion::Start(const RunChoices& choices) {
    const SourceKind kind = ClassifySource(choices.sourcePath);
    if (kind == SourceKind::None) return {};

    RecordSink sink(choices, {resolver_, observer_, problems_, states_, supportAddress_, writeMode_});
    try {
        RefuseSourceAsOutput(choices);
        RefuseRunFilesAsSourceOrOutput(choices);
        if (kind == SourceKind::FixedRecord) {
            ConvertFixedLog(sink);
        } else {
            ConvertTextLog(sink);
        }
        const std::int32_t problems = FinishRun(sink);
        return {kind, sink.RecordsWritten(), problems};
    } catch (...) {
        AbandonRun(sink);
        throw;
    }
}

void Conversion::RefuseSourceAsOutput(const RunChoices& choices) const {
    if (choices.outputToStandardOutput) return;
    if (IsSameFile(choices.sourcePath, choices.outputPath)) {
        throw ConversionError("The output file \"" + choices.outputPath +
                              "\" is the source log itself; choose another output file");
    }
}

// The start-up folder's own files: writing the output over one of them
// would destroy the lookup database or the state table, and reading the
// problem file while it grows would never end.
void Conversion::RefuseRunFilesAsSourceOrOutput(const RunChoices& choices) const {
    constexpr std::array<std::string_view, 3> kRunFiles = {"lookup.mdb", "States.txt", "KSTR.ERR"};
    for (const std::string_view name : kRunFiles) {
        const std::string runFile = startDir_ + "/" + std::string(name);
        if (!choices.outputToStandardOutput && IsSameFile(choices.outputPath, runFile)) {
            throw ConversionError("The output file \"" + choices.outputPath + "\" is the converter's own " +
                                  std::string(name) + "; choose another output file");
        }
        if (IsSameFile(choices.sourcePath, runFile)) {
            throw ConversionError("The source log \"" + choices.sourcePath + "\" is the converter's own " +
                                  std::string(name) + ", not a log; choose the log to convert");
        }
    }
}

std::int32_t Conversion::FinishRun(RecordSink& sink) {
    problems_.Close();
    sink.CloseOutput();
    resolver_.CloseLookup();

    const std::int32_t problems = problems_.ProblemCount();
    if (problems > 0) {
        const std::string question = std::to_string(problems) + " record(s) had problems. Review KSTR.ERR file?";
        if (observer_.AskToReviewProblems(question)) observer_.OpenProblemFile(problems_.Path());
    }
    problems_.ResetCount();
    return problems;
}

void Conversion::AbandonRun(RecordSink& sink) noexcept {
    sink.AbandonOutput();
    problems_.Abandon();
    try {
        resolver_.CloseLookup();
    } catch (...) {
        // The error that stopped the run is the one the user needs to see.
    }
}

}  // namespace kestrane
