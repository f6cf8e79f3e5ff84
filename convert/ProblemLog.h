#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "OutputFile.h"

namespace kestrane {

// The problem file KSTR.ERR in the start-up folder: one line per record that
// could not be converted cleanly. It is created afresh at the first problem
// of a run; a run without problems leaves an earlier file alone. A KSTR.ERR
// that is a symbolic link is never written through: the first problem then
// stops the run with a message that names it.
class ProblemLog {
public:
    ProblemLog(std::string startDir, WriteMode writeMode);

    // Appends text and CR LF in one write, creating the file first when this
    // is the run's first problem.
    void LogProblem(std::string_view text);
    // Closes the file if this run opened it; the count stays for the report.
    void Close() { OutputFile::CloseAndForget(errStream_); }
    void ResetCount() { problemCount_ = 0; }
    // After a stopped run: writes what is still buffered if it can, closes
    // the file and forgets the run's count.
    void Abandon() noexcept;

    bool ErrLogOpen() const { return errStream_.has_value(); }
    std::int32_t ProblemCount() const { return problemCount_; }
    std::string Path() const;

private:
    std::string startDir_;
    WriteMode writeMode_;
    std::optional<OutputFile> errStream_;
    std::int32_t problemCount_ = 0;
};

}  // namespace kestrane
