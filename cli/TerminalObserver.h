#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>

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

    void RecordWritten(std::int32_t count) override {
        if (!showProgress_) return;
        // Reading the clock costs little next to a write, but not nothing.
        if (count % 256 != 0) return;
        const Clock::time_point now = Clock::now();
        if (now - lastShown_ < kRedrawInterval) return;
        lastShown_ = now;
        err_ << "\r" << count << " QSO's written" << std::flush;
        progressShown_ = true;
    }
    bool AskToReviewProblems(const std::string&) override { return false; }
    void OpenProblemFile(const std::string&) override {}

    // Clears the progress line before the closing lines.
    void EndProgress() {
        if (!progressShown_) return;
        err_ << "\r\033[K" << std::flush;
        progressShown_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

    std::ostream& err_;
    bool showProgress_;
    bool progressShown_ = false;
    Clock::time_point lastShown_{};
};

}  // namespace kestrane::cli
