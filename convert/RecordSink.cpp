#include "RecordSink.h"

#include <string_view>
#include <vector>

#include "AdifText.h"
#include "SourceKind.h"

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

RecordSink::RecordSink(const RunChoices& choices, CountryResolver& resolver, const StateTable* states,
                       RecordTarget& target, bool twoThreads)
    : choices_(&choices), resolver_(&resolver), states_(states), target_(&target), twoThreads_(twoThreads) {
    // The operator's call is typed by the user, not read from the source,
    // and the DXCC number comes from the lookup.
    if (choices.charset != OutputCharset::AsIs) {
        recoder_.emplace(choices.charset, EncodingOf(choices.sourcePath),
                         std::vector<std::string_view>{kStationCallTag, kDxccTag});
    }
}

ByteBuffer& RecordSink::BeginRecord() {
    ByteBuffer& record = target_->StartRecord();
    AppendField(record, kStationCallTag, choices_->operatorCall);
    return record;
}

DxccLookup RecordSink::LookupDxcc(std::string_view call) {
    call_.assign(call);
    return resolver_->LookupDxcc(call_);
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
    if (recoder_) RecodeRecord(record);
    record.Append(kRecordEnd);
    target_->EndRecord();
}

void RecordSink::RecodeRecord(ByteBuffer& record) {
    const std::size_t start = target_->RecordStart();
    const std::string& text = recoder_->Recode(record.View().substr(start));
    record.Truncate(start);
    record.Append(text);
}

}  // namespace kestrane
