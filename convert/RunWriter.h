#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "AdifText.h"
#include "ControlBytes.h"
#include "CountryResolver.h"
#include "OutputFile.h"
#include "ProblemLog.h"
#include "RunChoices.h"
#include "RunObserver.h"
#include "ValueRecoder.h"

namespace kestrane {

// Writes what one run converts, in source order: the records into the
// output file (created at the first write, or standard output) and the
// problem lines into the problem log, with the progress count. It also
// keeps the rules that every record follows whichever reader built it: the
// station call sign field first, the DXCC field, the run's charset for every
// value from the source, and the record end. Every record and problem line
// first ends the run with RunInterrupted when a signal asked it to stop
// (StopRequest.h).
//
// A reader calls StartOutput once its source is open, then for each record
// BeginRecord, Field for each field in output order (AppendDxcc for the
// DXCC field) and EndRecord; LogProblem at any time between records.
class RunWriter {
public:
    RunWriter(const RunChoices& choices, ProblemLog& problems, RunObserver& observer, std::string_view supportAddress,
              WriteMode writeMode);

    const RunChoices& Choices() const { return choices_; }

    // Removes an earlier output file, or a symbolic link in its place (a
    // file that another program holds is refused; nothing for standard
    // output), then writes the two header lines with the reader's version
    // text.
    void StartOutput(std::string_view version);

    // Starts a record with the station call sign field; the bytes of a
    // record begun and never ended are dropped.
    void BeginRecord();
    // Appends one field whose value comes from the source (or the state
    // table): a control byte in it (0-31, 127) becomes a blank, since ADIF's
    // strings hold none and importers glue the words around one together;
    // then it is recoded into the run's charset. Its length counts the bytes
    // written. Inline: it runs some twenty times for every record.
    void Field(std::string_view tagOpening, std::string_view value) {
        if (!sourceClean_ && (recoder_ || !HoldsNoControlByte(value))) {
            value = Prepared(value);
        }
        AppendField(*record_, tagOpening, value);
    }
    // Says that the values of the record begun hold no control byte: a
    // reader that has looked at its whole line at once spares each value
    // a look of its own. Until the next BeginRecord.
    void SourceIsClean() { sourceClean_ = !recoder_; }
    // Appends the DXCC field for what the resolver found for call, the value
    // of the call field. A problem goes to the problem log and the field is
    // "<DXCC:0>"; a call that resolved but holds anything but letters,
    // digits and "/" is written and reported too, since no reader takes
    // it: one problem line per record at most.
    void AppendDxcc(const DxccLookup& found, std::string_view call);
    // The band, frequency, mode and power fields, in that order, in the
    // forms of today's ADIF from the forms of an old log (Band.h,
    // Frequency.h, ModeValue.h, PowerAndZone.h): BAND, FREQ in MHz, MODE
    // with a SUBMODE where the log names a sideband, TX_PWR in watts. The
    // values are trimmed of bytes 0-32 already.
    void RadioFields(std::string_view band, std::string_view frequency, std::string_view mode,
                     std::string_view power);
    // Ends the record: writes it (at once, or once the buffer is full) and
    // shows the new count.
    void EndRecord();
    // One problem line, without its line end.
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
    // value without control bytes, in the run's charset; valid until the
    // next call.
    std::string_view Prepared(std::string_view value);

    const RunChoices& choices_;
    ProblemLog& problems_;
    RunObserver& observer_;
    std::string_view supportAddress_;
    WriteMode writeMode_;
    std::optional<OutputFile> output_;
    ByteBuffer* record_ = nullptr;  // the record begun, at the end of the output's buffer
    std::int32_t recordsWritten_ = 0;
    bool sourceClean_ = false;
    // Only for a run whose charset is not the source's own.
    std::optional<ValueRecoder> recoder_;
    std::string cleaned_;  // reused from value to value
    std::string recoded_;
};

}  // namespace kestrane
