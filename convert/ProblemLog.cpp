/*
 * Opens the problem file only when the first line arrives, then writes each line as one record of
 * an OutputFile.
 */
#include "ProblemLog.h"

#include <utility>

#include "DataFolderFiles.h"

namespace kestrane {

ProblemLog::ProblemLog(std::string startDir, WriteMode writeMode)
    : startDir_(std::move(startDir)), writeMode_(writeMode) {}

std::string ProblemLog::Path() const { return startDir_ + "/" + std::string(datafolder::kProblemLog); }

void ProblemLog::LogProblem(std::string_view text) {
    if (!errStream_) errStream_.emplace(SystemFile::CreateOrEmptyLocked(Path()), writeMode_);
    ByteBuffer& line = errStream_->StartRecord();
    line.Append(text);
    line.Append("\r\n");
    errStream_->EndRecord();
    // Counted last, so a line whose writing throws is not in the count.
    ++problemCount_;
}

void ProblemLog::Abandon() noexcept {
    OutputFile::AbandonAndForget(errStream_);
    problemCount_ = 0;
}

}  // namespace kestrane
