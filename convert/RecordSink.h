#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "CountryResolver.h"
#include "OutputFile.h"
#include "ProblemLog.h"
#include "RecordRecoder.h"
#include "RunChoices.h"
#include "RunObserver.h"
#include "StateTable.h"

namespace kestrane {

// What one run shares with the reader that converts its source.
struct RunServices {
    CountryResolver& resolver;
    RunObserver& observer;
    ProblemLog& problems;
    const StateTable* states;  // nullptr while no state table is loaded
    std::string_view supportAddress;
    WriteMode writeMode;
};

// Where a reader puts what it converts during one run: the output file
// (created at the first write, or standard output), the problem log, and
// the rules that every record follows whichever reader built it (the
// station call sign field, the DXCC field, the progress count).
class RecordSink {
public:
    RecordSink(const RunChoices& choices, const RunServices& services);

    const RunChoices& Choices() const { return choices_; }
    const StateTable* States() const { return services_.states; }

    // Removes an earlier output file, or a symbolic link in its place (a
    // file that another program holds is refused; nothing for standard
    // output), then writes the two header lines with the reader's version
    // text. Both readers call it once their source is open.
    void StartOutput(std::string_view version);
    // Starts a record with the station call sign field and returns it, to
    // append the other fields to in place (only appending). The record is
    // built right in the output's buffer.
    ByteBuffer& BeginRecord();
    DxccLookup LookupDxcc(std::string_view call);
    // Appends the DXCC field for what the resolver found; a problem goes to
    // the problem file.
    void AppendDxcc(ByteBuffer& record, const DxccLookup& found);
    // Ends record, the one BeginRecord returned, writes it and shows the
    // new count. This and LogProblem, called once for every record, end the
    // run with RunInterrupted when a signal asked it to stop (StopRequest.h).
    void WriteRecord(ByteBuffer& record);
    void LogProblem(std::string_view text);

    std::int32_t RecordsWritten() const { return recordsWritten_; }
    // Hands everything to the system and closes the output.
    void CloseOutput() { OutputFile::CloseAndForget(output_); }
    // After an error: keeps the records that were ended, closes quietly.
    void AbandonOutput() noexcept { OutputFile::AbandonAndForget(output_); }
    // After a stop request: removes the output file this run created, which
    // would end on a whole record and look complete. Standard output is left
    // as it is: what was handed to it stays, the buffer is dropped.
    void DiscardOutput() noexcept;

private:
    // The output, created at the first use.
    OutputFile& Output();
    // Recodes the record being built, in place at the end of the buffer.
    void RecodeRecord(ByteBuffer& record);

    const RunChoices& choices_;
    RunServices services_;
    std::optional<OutputFile> output_;
    // Only for a run whose charset is not the source's own.
    std::optional<RecordRecoder> recoder_;
    std::int32_t recordsWritten_ = 0;
    std::string call_;  // the resolver's input, reused from record to record
};

}  // namespace kestrane
