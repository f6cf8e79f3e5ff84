#include "RecordSink.h"

#include <string_view>
#include <utility>
#include <vector>

#include "AdifText.h"
#include "SourceKind.h"
#include "StopRequest.h"

namespace kestrane {
namespace {

constexpr std::string_view kStationCallTag = "<station_callsign:";
constexpr std::string_view kDxccTag = "<DXCC:";

// The fixed-record log comes from the logging program alone, which wrote
// the Windows code page; a comma-separated export may have been saved as
// UTF-8 since.
SourceEncoding EncodingOf(const std::string& sourcePath) {
    return ClassifySource(sourcePath) == SourceKind::FixedRecord ? SourceEncoding::Windows1252
                                                                 : SourceEncoding::Utf8WhenValid;
}

}  // namespace

RecordSink::RecordSink(const RunChoices& choices, const RunServices& services)
    : choices_(choices), services_(services) {
    // The operator's call is typed by the user, not read from the source,
    // and the DXCC number comes from the lookup.
    if (choices.charset != OutputCharset::AsIs) {
        recoder_.emplace(choices.charset, EncodingOf(choices.sourcePath),
                         std::vector<std::string_view>{kStationCallTag, kDxccTag});
    }
}

void RecordSink::StartOutput(std::string_view version) {
    if (!choices_.outputToStandardOutput) RemoveFileIfPresent(choices_.outputPath);
    Output().Write(AdifHeader(version, services_.supportAddress));
}

ByteBuffer& RecordSink::BeginRecord() {
    ByteBuffer& record = Output().StartRecord();
    AppendField(record, kStationCallTag, choices_.operatorCall);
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
    AppendField(record, kDxccTag, found.number);
}

void RecordSink::WriteRecord(ByteBuffer& record) {
    ThrowIfStopRequested();
    if (recoder_) RecodeRecord(record);
    record.Append(kRecordEnd);
    Output().EndRecord();
    ++recordsWritten_;
    services_.observer.RecordWritten(recordsWritten_);
}

void RecordSink::RecodeRecord(ByteBuffer& record) {
    const std::size_t start = Output().RecordStart();
    const std::string& text = recoder_->Recode(record.View().substr(start));
    record.Truncate(start);
    record.Append(text);
}

void RecordSink::LogProblem(std::string_view text) {
    ThrowIfStopRequested();
    services_.problems.LogProblem(text);
}

OutputFile& RecordSink::Output() {
    if (!output_) {
        SystemFile file = choices_.outputToStandardOutput ? SystemFile::StandardOutput()
                                                          : SystemFile::CreateOrEmptyLocked(choices_.outputPath);
        output_.emplace(std::move(file), services_.writeMode);
        if (!choices_.outputToStandardOutput) services_.observer.OutputCreated(choices_.outputPath);
    }
    return *output_;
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
