#include "RecordSink.h"

#include <utility>

#include "AdifText.h"
#include "StopRequest.h"

namespace kestrane {

RecordSink::RecordSink(const RunChoices& choices, const RunServices& services)
    : choices_(choices), services_(services) {}

void RecordSink::RemoveOldOutput() const {
    if (!choices_.outputToStandardOutput) RemoveFileIfPresent(choices_.outputPath);
}

void RecordSink::WriteHeader(std::string_view version) { Output().Write(AdifHeader(version, services_.supportAddress)); }

ByteBuffer& RecordSink::BeginRecord() {
    ByteBuffer& record = Output().StartRecord();
    AppendField(record, "<station_callsign:", choices_.operatorCall);
    return record;
}

DxccLookup RecordSink::LookupDxcc(std::string_view call) {
    call_.assign(call);
    return services_.resolver.LookupDxcc(call_);
}

void RecordSink::AppendDxcc(ByteBuffer& record, const DxccLookup& found) {
    if (!found.problem.empty()) {
        LogProblem(found.problem);
        record.Append("<DXCC:0>");
        return;
    }
    AppendField(record, "<DXCC:", found.number);
}

void RecordSink::WriteRecord(ByteBuffer& record) {
    ThrowIfStopRequested();
    record.Append(kRecordEnd);
    Output().EndRecord();
    ++recordsWritten_;
    services_.observer.RecordWritten(recordsWritten_);
}

void RecordSink::LogProblem(std::string_view text) {
    ThrowIfStopRequested();
    services_.problems.LogProblem(text);
}

OutputFile& RecordSink::Output() {
    if (!output_) {
        SystemFile file = choices_.outputToStandardOutput ? SystemFile::StandardOutput()
                                                          : SystemFile::CreateExclusive(choices_.outputPath);
        output_.emplace(std::move(file), services_.writeMode);
        if (!choices_.outputToStandardOutput) services_.observer.OutputCreated(choices_.outputPath);
    }
    return *output_;
}

void RecordSink::CloseOutput() { OutputFile::CloseAndForget(output_); }

void RecordSink::AbandonOutput() noexcept {
    if (!output_) return;
    output_->FlushAndCloseQuietly();
    output_.reset();
}

void RecordSink::DiscardOutput() noexcept {
    if (!output_) return;
    if (choices_.outputToStandardOutput) {
        output_->DropAndClose();
    } else {
        output_->RemoveAndClose();
    }
    output_.reset();
}

}  // namespace kestrane
