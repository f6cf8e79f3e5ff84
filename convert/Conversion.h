#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CountryResolver.h"
#include "ProblemLog.h"
#include "RunChoices.h"
#include "RunObserver.h"
#include "SourceKind.h"
#include "StateFieldSource.h"
#include "SystemFile.h"

namespace kestrane {

struct RunSummary {
    SourceKind kind = SourceKind::None;
    std::int32_t recordsWritten = 0;
    std::int32_t problems = 0;
};

// One conversion run from a source log to an ADIF file, and the services
// that both readers share: the output file, the problem log, the per-record
// rules (station call sign, DXCC field, progress) and the end of the run.
class Conversion {
public:
    Conversion(std::string startDir, CountryResolver& resolver, RunObserver& observer,
               std::string supportAddress);

    // nullptr while no state table is loaded.
    void SetStateSource(const StateFieldSource* states) { states_ = states; }

    // Runs the reader that the source path asks for; kind None means that
    // nothing was done. An error stops the run, releases everything the run
    // held and leaves what was written so far.
    RunSummary Start(const RunChoices& choices);

    // --- services for the readers ---
    std::string Header(std::string_view version) const;
    // Creates the output at the first call of a run; one write per call.
    void WriteOutput(std::string_view text);
    void LogProblem(std::string_view text) { problems_.LogProblem(text); }
    // Starts a record with the station call sign field.
    void BeginRecord(std::string& record) const;
    // Appends the DXCC field for what the resolver found; a problem goes to
    // the problem file. Returns the number text for the state step.
    std::string AppendDxcc(std::string& record, const DxccLookup& found);
    DxccLookup LookupDxcc(const std::string& call) { return resolver_.LookupDxcc(call); }
    // Writes a finished record and shows the new count.
    void WriteRecord(std::string& record);
    const StateFieldSource* States() const { return states_; }
    // Closes the problem file, the output and the lookup, then reports.
    void FinishRun();

    const ProblemLog& Problems() const { return problems_; }

private:
    void RefuseSourceAsOutput() const;
    void RefuseRunFilesAsSourceOrOutput() const;
    void AbandonRun() noexcept;

    std::string startDir_;
    std::string supportAddress_;
    CountryResolver& resolver_;
    RunObserver& observer_;
    const StateFieldSource* states_ = nullptr;
    ProblemLog problems_;
    std::optional<SystemFile> outStream_;
    const RunChoices* choices_ = nullptr;
    std::int32_t recordsWritten_ = 0;
    std::int32_t reportedProblems_ = 0;
};

}  // namespace kestrane
