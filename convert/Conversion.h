#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "CountryResolver.h"
#include "OutputFile.h"
#include "ProblemLog.h"
#include "RunChoices.h"
#include "RunObserver.h"
#include "RunWriter.h"
#include "SourceKind.h"
#include "StateTable.h"
#include "SystemFile.h"

namespace kestrane {

struct RunSummary {
    SourceKind kind = SourceKind::None;
    std::int32_t recordsWritten = 0;
    std::int32_t problems = 0;
};

// The converter that a program holds for its whole life, tied to one
// start-up folder: it runs the reader that a source asks for into a run
// writer made for that run, and ends every run the same way.
class Conversion {
public:
    Conversion(std::string startDir, CountryResolver& resolver, RunObserver& observer, std::string supportAddress,
               WriteMode writeMode = WriteMode::RecordByRecord);

    // The state table; runs take its step while it counts as loaded.
    void SetStateSource(const StateTable* states) { states_ = states; }

    // Runs the reader that choices.sourceKind names, then closes the
    // problem file, the output and the lookup and reports; kind None means
    // that nothing was done. An error stops the run, releases everything the
    // run held and leaves what was written so far; a stop request
    // (RunInterrupted) does the same but removes the output file it made.
    // surveyedLog is a .TXT log opened already, at its start, whose dates
    // chose choices.dateOrder: the run converts that very file, not
    // whatever its path names by now.
    RunSummary Start(const RunChoices& choices, std::optional<SystemFile> surveyedLog = std::nullopt);

    const ProblemLog& Problems() const { return problems_; }

private:
    // Closes the problem file, the output and the lookup, then reports.
    std::int32_t FinishRun(RunWriter& writer);
    void AbandonRun(RunWriter& writer) noexcept;

    std::string startDir_;
    std::string supportAddress_;
    CountryResolver& resolver_;
    RunObserver& observer_;
    WriteMode writeMode_;
    const StateTable* states_ = nullptr;
    ProblemLog problems_;
};

}  // namespace kestrane
