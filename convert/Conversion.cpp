#include "Conversion.h"

#include <array>
#include <string_view>
#include <utility>

#include "AdifText.h"
#include "ConversionError.h"
#include "FixedLogReader.h"
#include "TextLogReader.h"

namespace kestrane {
namespace {

// Keeps the run's choices visible to the per-record rules while a reader
// works, and forgets them however the run ends.
class ChoicesInUse {
public:
    ChoicesInUse(const RunChoices*& slot, const RunChoices& choices) : slot_(slot) { slot_ = &choices; }
    ~ChoicesInUse() { slot_ = nullptr; }
    ChoicesInUse(const ChoicesInUse&) = delete;
    ChoicesInUse& operator=(const ChoicesInUse&) = delete;

private:
    const RunChoices*& slot_;
};

}  // namespace

Conversion::Conversion(std::string startDir, CountryResolver& resolver, RunObserver& observer,
                       std::string supportAddress)
    : startDir_(std::move(startDir)),
      supportAddress_(std::move(supportAddress)),
      resolver_(resolver),
      observer_(observer),
      problems_(startDir_) {}

RunSummary Conversion::Start(const RunChoices& choices) {
    const SourceKind kind = ClassifySource(choices.sourcePath);
    if (kind == SourceKind::None) return {};

    const ChoicesInUse inUse(choices_, choices);
    recordsWritten_ = 0;
    reportedProblems_ = 0;
    try {
        RefuseSourceAsOutput();
        RefuseRunFilesAsSourceOrOutput();
        if (kind == SourceKind::FixedRecord) {
            ConvertFixedLog(*this, choices);
        } else {
            ConvertTextLog(*this, choices);
        }
    } catch (...) {
        AbandonRun();
        throw;
    }
    return {kind, recordsWritten_, reportedProblems_};
}

void Conversion::RefuseSourceAsOutput() const {
    if (IsSameFile(choices_->sourcePath, choices_->outputPath)) {
        throw ConversionError("The output file \"" + choices_->outputPath +
                              "\" is the source log itself; choose another output file");
    }
}

// The start-up folder's own files: writing the output over one of them
// would destroy the lookup database or the state table, and reading the
// problem file while it grows would never end.
void Conversion::RefuseRunFilesAsSourceOrOutput() const {
    constexpr std::array<std::string_view, 3> kRunFiles = {"lookup.mdb", "States.txt", "KSTR.ERR"};
    for (const std::string_view name : kRunFiles) {
        const std::string runFile = startDir_ + "/" + std::string(name);
        if (IsSameFile(choices_->outputPath, runFile)) {
            throw ConversionError("The output file \"" + choices_->outputPath + "\" is the converter's own " +
                                  std::string(name) + "; choose another output file");
        }
        if (IsSameFile(choices_->sourcePath, runFile)) {
            throw ConversionError("The source log \"" + choices_->sourcePath + "\" is the converter's own " +
                                  std::string(name) + ", not a log; choose the log to convert");
        }
    }
}

std::string Conversion::Header(std::string_view version) const { return AdifHeader(version, supportAddress_); }

void Conversion::WriteOutput(std::string_view text) {
    if (!outStream_) outStream_ = SystemFile::CreateExclusive(choices_->outputPath);
    outStream_->Write(text);
}

void Conversion::BeginRecord(std::string& record) const {
    record.clear();
    AppendField(record, "<station_callsign:", choices_->operatorCall);
}

std::string Conversion::AppendDxcc(std::string& record, const DxccLookup& found) {
    if (!found.problem.empty()) {
        LogProblem(found.problem);
        record.append("<DXCC:0>");
        return found.number;
    }
    AppendField(record, "<DXCC:", found.number);
    return found.number;
}

void Conversion::WriteRecord(std::string& record) {
    record.append(kRecordEnd);
    WriteOutput(record);
    ++recordsWritten_;
    observer_.RecordWritten(recordsWritten_);
}

void Conversion::FinishRun() {
    problems_.Close();
    if (outStream_) {
        SystemFile output = std::move(*outStream_);
        outStream_.reset();
        output.Close();
    }
    resolver_.CloseLookup();

    reportedProblems_ = problems_.ProblemCount();
    if (reportedProblems_ > 0) {
        const std::string question =
            std::to_string(reportedProblems_) + " record(s) had problems. Review KSTR.ERR file?";
        if (observer_.AskToReviewProblems(question)) observer_.OpenProblemFile(problems_.Path());
    }
    problems_.ResetCount();
}

void Conversion::AbandonRun() noexcept {
    outStream_.reset();
    problems_.Abandon();
    try {
        resolver_.CloseLookup();
    } catch (...) {
        // The error that stopped the run is the one the user needs to see.
    }
}

}  // namespace kestrane
