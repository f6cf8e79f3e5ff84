#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CountryResolver.h"
#include "RecordRecoder.h"
#include "RecordTarget.h"
#include "RunChoices.h"
#include "StateTable.h"

namespace kestrane {

// What a reader converts one record with: the rules that every record
// follows whichever reader built it (the station call sign field, the DXCC
// field, the record's charset and end), the resolver and the state table.
// Records and problem lines go to a target: the run's files, or a batch of
// a part of the source (PartedConversion.h).
class RecordSink {
public:
    // twoThreads: the run may convert parts of its source on a second
    // thread; the resolver must then answer from many threads.
    RecordSink(const RunChoices& choices, CountryResolver& resolver, const StateTable* states, RecordTarget& target,
               bool twoThreads);

    RecordSink(const RecordSink&) = delete;
    RecordSink& operator=(const RecordSink&) = delete;
    // A sink of the same run for another thread; its target is this one's
    // until SetTarget.
    RecordSink Sibling() const { return RecordSink(*choices_, *resolver_, states_, *target_, twoThreads_); }

    const RunChoices& Choices() const { return *choices_; }
    const StateTable* States() const { return states_; }
    bool TwoThreads() const { return twoThreads_; }
    RecordTarget& Target() const { return *target_; }
    void SetTarget(RecordTarget& target) { target_ = &target; }

    // Starts a record with the station call sign field and returns it, to
    // append the other fields to in place (only appending).
    ByteBuffer& BeginRecord();
    DxccLookup LookupDxcc(std::string_view call);
    // Appends the DXCC field for what the resolver found; a problem goes to
    // the problem file.
    void AppendDxcc(ByteBuffer& record, const DxccLookup& found);
    // Ends record, the one BeginRecord returned, and hands it to the target.
    void WriteRecord(ByteBuffer& record);
    void LogProblem(std::string_view text) { target_->LogProblem(text); }

private:
    // Recodes the record being built, in place at the end of the buffer.
    void RecodeRecord(ByteBuffer& record);

    const RunChoices* choices_;
    CountryResolver* resolver_;
    const StateTable* states_;
    RecordTarget* target_;
    bool twoThreads_;
    // Only for a run whose charset is not the source's own.
    std::optional<RecordRecoder> recoder_;
    std::string call_;  // the resolver's input, reused from record to record
};

}  // namespace kestrane
