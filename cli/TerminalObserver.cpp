#include "TerminalObserver.h"

#include <ostream>

namespace kestrane::cli {
namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

void TerminalObserver::RecordWritten(std::int32_t count) {
    if (!showProgress_) return;
    // Reading the clock costs little next to a write, but not nothing.
    if (count % 256 != 0) return;
    const Clock::time_point now = Clock::now();
    if (now - lastShown_ < kRedrawInterval) return;
    lastShown_ = now;
    err_ << "\r" << count << " QSO's written" << std::flush;
    progressShown_ = true;
}

void TerminalObserver::EndProgress() {
    if (!progressShown_) return;
    err_ << "\r\033[K" << std::flush;
    progressShown_ = false;
}

}  // namespace kestrane::cli
