#include "Conversion.h"

#include <utility>

#include "DataFolderFiles.h"
#include "LogReaders.h"
#include "OwnFiles.h"
#include "StopRequest.h"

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

    const StateTable* loadedStates = states_ && states_->StatesLoaded() ? states_ : nullptr;
    RunOutput output(choices, problems_, observer_, supportAddress_, writeMode_);
    // A batch run converts parts of its source on a second thread; the
    // window hands every record to the system at once, on one thread.
    const bool twoThreads = writeMode_ == WriteMode::Buffered && resolver_.AnswersFromManyThreads();
    RecordSink sink(choices, resolver_, loadedStates, output, twoThreads);
    try {
        RefuseOwnFilesAsSourceOrOutput(choices, startDir_);
        if (kind == SourceKind::FixedRecord) {
            ConvertFixedLog(sink, output);
        } else {
            ConvertTextLog(sink, output);
        }
        const std::int32_t problems = FinishRun(output);
        return {kind, output.RecordsWritten(), problems};
    } catch (const RunInterrupted&) {
        output.DiscardOutput();
        AbandonRun(output);
        throw;
    } catch (...) {
        AbandonRun(output);
        throw;
    }
}

std::int32_t Conversion::FinishRun(RunOutput& output) {
    problems_.Close();
    output.CloseOutput();
    resolver_.CloseLookup();

    const std::int32_t problems = problems_.ProblemCount();
    if (problems > 0) {
        const std::string question = std::to_string(problems) + " record(s) had problems. Review " +
                                     std::string(datafolder::kProblemLog) + " file?";
        if (observer_.AskToReviewProblems(question)) observer_.OpenProblemFile(problems_.Path());
    }
    problems_.ResetCount();
    return problems;
}

void Conversion::AbandonRun(RunOutput& output) noexcept {
    output.AbandonOutput();
    problems_.Abandon();
    try {
        resolver_.CloseLookup();
    } catch (...) {
        // The error that stopped the run is the one the user needs to see.
    }
}

}  // namespace kestrane
