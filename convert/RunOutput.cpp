/*
 * Creates the run's output on first use and passes ended records and problem lines to their files,
 * checking for a stop request before each.
 */
#include "RunOutput.h"

#include <utility>

#include "AdifText.h"
#include "StopRequest.h"

namespace kestrane {

void RunOutput::StartOutput(std::string_view version) {
    // Has to come before the first call of Output(), which opens the file at this path.
    if (!choices_.outputToStandardOutput) RemoveFileIfPresent(choices_.outputPath);
    Output().Write(AdifHeader(version, supportAddress_));
}

void RunOutput::EndRecord() {
    // A stop throws before the record is ended, so that record is neither written nor counted.
    ThrowIfStopRequested();
    Output().EndRecord();
    ++recordsWritten_;
    observer_.RecordWritten(recordsWritten_);
}

void RunOutput::LogProblem(std::string_view text) {
    ThrowIfStopRequested();
    problems_.LogProblem(text);
}

OutputFile& RunOutput::Output() {
    if (!output_) {
        SystemFile file = choices_.outputToStandardOutput ? SystemFile::StandardOutput()
                                                          : SystemFile::CreateOrEmptyLocked(choices_.outputPath);
        output_.emplace(std::move(file), writeMode_);
        if (!choices_.outputToStandardOutput) observer_.OutputCreated(choices_.outputPath);
    }
    return *output_;
}

void RunOutput::DiscardOutput() noexcept {
    if (!output_) return;
    if (choices_.outputToStandardOutput) {
        output_->DropAndClose();
    } else {
        output_->RemoveAndClose();
    }
    // Leaves no output behind, so a second call returns at once.
    output_.reset();
}

}  // namespace kestrane
