#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "OutputFile.h"
#include "ProblemLog.h"
#include "RecordTarget.h"
#include "RunChoices.h"
#include "RunObserver.h"

namespace kestrane {

// The files of one run: the output file (created at the first write, or
// standard output) and the problem log, with the progress count. Every
// record and problem line ends here, in source order; each first ends the
// run with RunInterrupted when a signal asked it to stop (StopRequest.h).
class RunOutput : public RecordTarget {
public:
    RunOutput(const RunChoices& choices, ProblemLog& problems, RunObserver& observer, std::string_view supportAddress,
              WriteMode writeMode)
        : choices_(choices), problems_(problems), observer_(observer), supportAddress_(supportAddress),
          writeMode_(writeMode) {}

    // Removes an earlier output file, or a symbolic link in its place (a
    // file that another program holds is refused; nothing for standard
    // output), then writes the two header lines with the reader's version
    // text. Both readers call it once their source is open.
    void StartOutput(std::string_view version);

    ByteBuffer& StartRecord() override { return Output().StartRecord(); }
    std::size_t RecordStart() const override { return output_ ? output_->RecordStart() : 0; }
    // Writes the record (at once, or once the buffer is full) and shows the
    // new count.
    void EndRecord() override;
    void LogProblem(std::string_view text) override;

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

    const RunChoices& choices_;
    ProblemLog& problems_;
    RunObserver& observer_;
    std::string_view supportAddress_;
    WriteMode writeMode_;
    std::optional<OutputFile> output_;
    std::int32_t recordsWritten_ = 0;
};

}  // namespace kestrane
