#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>

#include "RunObserver.h"

namespace kestrane::cli {

// Whether the running count of written records is shown as it grows.
enum class Progress { Shown, Hidden };

// Shows a run on the terminal: a running count, redrawn at most ten times a
// second when stderr is a terminal. The batch command asks nothing; it names
// the problem file in its closing lines instead.
class TerminalObserver : public RunObserver {
public:
    TerminalObserver(std::ostream& err, Progress progress) : err_(err), showProgress_(progress == Progress::Shown) {}

    void RecordWritten(std::int32_t count) override;
    bool AskToReviewProblems(const std::string&) override { return false; }
    void OpenProblemFile(const std::string&) override {}

    // Clears the progress line before the closing lines.
    void EndProgress();

private:
    using Clock = std::chrono::steady_clock;

    std::ostream& err_;
    bool showProgress_;
    bool progressShown_ = false;
    Clock::time_point lastShown_{};
};

}  // namespace kestrane::cli
