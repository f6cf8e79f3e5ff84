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

RunSummary Conversion::Start(const RunChoices& choices, std::optional<SystemFile> surveyedLog) {
    const SourceKind kind = choices.sourceKind;
    if (kind == SourceKind::None) return {};

    const StateTable* loadedStates = states_ && states_->StatesLoaded() ? states_ : nullptr;
    RunWriter writer(choices, problems_, observer_, supportAddress_, writeMode_);
    try {
        RefuseOwnFilesAsSourceOrOutput(choices, startDir_);
        if (kind == SourceKind::FixedRecord) {
            ConvertFixedLog(writer, resolver_);
        } else {
            ConvertTextLog(writer, resolver_, loadedStates, std::move(surveyedLog));
        }
        const std::int32_t problems = FinishRun(writer);
        return {kind, writer.RecordsWritten(), problems};
    } catch (const RunInterrupted&) {
        writer.DiscardOutput();
        AbandonRun(writer);
        throw;
    } catch (...) {
        AbandonRun(writer);
        throw;
    }
}

std::int32_t Conversion::FinishRun(RunWriter& writer) {
    problems_.Close();
    writer.CloseOutput();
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

void Conversion::AbandonRun(RunWriter& writer) noexcept {
    writer.AbandonOutput();
    problems_.Abandon();
    try {
        resolver_.CloseLookup();
    } catch (...) {
        // The error that stopped the run is the one the user needs to see.
    }
}

}  // namespace kestrane
