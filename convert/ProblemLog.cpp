#include "ProblemLog.h"

#include <utility>

namespace kestrane {

ProblemLog::ProblemLog(std::string startDir) : startDir_(std::move(startDir)) {}

std::string ProblemLog::Path() const { return startDir_ + "/KSTR.ERR"; }

void ProblemLog::LogProblem(std::string_view text) {
    if (!errStream_) errStream_ = SystemFile::CreateExclusive(Path());
    std::string line(text);
    line.append("\r\n");
    errStream_->Write(line);
    ++problemCount_;
}

void ProblemLog::Close() {
    if (!errStream_) return;
    // Forget the stream before closing it, so that a failed close still
    // leaves the log closed.
    SystemFile stream = std::move(*errStream_);
    errStream_.reset();
    stream.Close();
}

void ProblemLog::Abandon() noexcept {
    errStream_.reset();
    problemCount_ = 0;
}

}  // namespace kestrane
