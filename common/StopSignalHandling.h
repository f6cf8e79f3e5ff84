#pragma once

#include <signal.h>

#include <array>
#include <csignal>
#include <optional>

namespace kestrane {

// The signals that stop a batch run or a command: SIGINT, SIGTERM, SIGHUP.
inline constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// The stop signals as a set, for a signal mask.
sigset_t StopSignalSet();

// Holds the stop signals back while it lives; they arrive when it ends.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

    // The mask from before, which lets the stop signals in again.
    const sigset_t& Earlier() const { return earlier_; }

private:
    sigset_t earlier_{};
};

// While it lives, each stop signal (kStopSignals) is handled by handler,
// installed with flags (SA_...) and with the signals of held held back while
// it runs, unless the program was started with it ignored (nohup, a
// background job): that one stays ignored. The destructor restores the
// earlier handling.
class StopSignalHandling {
public:
    StopSignalHandling(void (*handler)(int), int flags, const sigset_t& held);
    ~StopSignalHandling();
    StopSignalHandling(const StopSignalHandling&) = delete;
    StopSignalHandling& operator=(const StopSignalHandling&) = delete;

private:
    // What each stop signal did before, where its handler was replaced.
    std::array<std::optional<struct sigaction>, kStopSignals.size()> earlier_{};
};

}  // namespace kestrane
