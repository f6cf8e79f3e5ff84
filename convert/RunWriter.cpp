#include "RunWriter.h"

#include <utility>

#include "Band.h"
#include "CallSign.h"
#include "Frequency.h"
#include "ModeValue.h"
#include "PowerAndZone.h"
#include "StopRequest.h"

namespace kestrane {

RunWriter::RunWriter(const RunChoices& choices, ProblemLog& problems, RunObserver& observer,
                     std::string_view supportAddress, WriteMode writeMode)
    : choices_(choices), problems_(problems), observer_(observer), supportAddress_(supportAddress),
      writeMode_(writeMode) {
    // The fixed-record log comes from the logging program alone, which wrote
    // the Windows code page; a comma-separated export may have been saved as
    // UTF-8 since.
    const bool fixedRecord = choices.sourceKind == SourceKind::FixedRecord;
    if (choices.charset != OutputCharset::AsIs) {
        recoder_.emplace(choices.charset, fixedRecord ? SourceEncoding::Windows1252 : SourceEncoding::Utf8WhenValid);
    }
}

void RunWriter::StartOutput(std::string_view version) {
    if (!choices_.outputToStandardOutput) RemoveFileIfPresent(choices_.outputPath);
    Output().Write(AdifHeader(version, supportAddress_));
}

void RunWriter::BeginRecord() {
    record_ = &Output().StartRecord();
    sourceClean_ = false;
    // Typed by the user, not read from the source: never recoded.
    AppendField(*record_, "<station_callsign:", choices_.operatorCall);
}

std::string_view RunWriter::Prepared(std::string_view value) {
    cleaned_.clear();
    AppendWithoutControlBytes(cleaned_, value);
    if (!recoder_) return cleaned_;
    recoded_.clear();
    recoder_->AppendRecoded(recoded_, cleaned_);
    return recoded_;
}

void RunWriter::AppendDxcc(const DxccLookup& found, std::string_view call) {
    if (!found.problem.empty()) {
        LogProblem(found.problem);
        record_->Append("<DXCC:0>");
        return;
    }
    if (!HasOnlyCallSignCharacters(call)) {
        LogProblem("Call sign with characters no call sign has: " + std::string(call));
    }
    // The number comes from the lookup, not from the source.
    AppendField(*record_, "<DXCC:", found.number);
}

void RunWriter::RadioFields(std::string_view band, std::string_view frequency, std::string_view mode,
                            std::string_view power) {
    // The text of a value that changes, which nearly none does; each such
    // value is written before the next one is made in its place.
    std::string rewritten;
    const std::string_view megahertz = AdifFrequency(frequency, band, rewritten);
    Field("<BAND:", AdifBand(band, megahertz));
    Field("<FREQ:", megahertz);
    const AdifModeView adifMode = AdifMode(mode, rewritten);
    Field("<MODE:", adifMode.mode);
    if (!adifMode.submode.empty()) Field("<SUBMODE:", adifMode.submode);
    Field("<TX_PWR:", AdifPower(power, rewritten));
}

void RunWriter::EndRecord() {
    ThrowIfStopRequested();
    record_->Append(kRecordEnd);
    Output().EndRecord();
    ++recordsWritten_;
    observer_.RecordWritten(recordsWritten_);
}

void RunWriter::LogProblem(std::string_view text) {
    ThrowIfStopRequested();
    problems_.LogProblem(text);
}

OutputFile& RunWriter::Output() {
    if (!output_) {
        SystemFile file = choices_.outputToStandardOutput ? SystemFile::StandardOutput()
                                                          : SystemFile::CreateOrEmptyLocked(choices_.outputPath);
        output_.emplace(std::move(file), writeMode_);
        if (!choices_.outputToStandardOutput) observer_.OutputCreated(choices_.outputPath);
    }
    return *output_;
}

void RunWriter::DiscardOutput() noexcept {
    if (!output_) return;
    if (choices_.outputToStandardOutput) {
        output_->DropAndClose();
    } else {
        output_->RemoveAndClose();
    }
    output_.reset();
}

}  // namespace kestrane
