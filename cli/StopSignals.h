#pragma once

#include <array>
#include <csignal>
#include <optional>

#include "StopRequest.h"

namespace kestrane::cli {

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

// While it lives, SIGINT, SIGTERM and SIGHUP do not end the program at once
// but ask the running conversion to stop (StopRequest.h), which then removes
// the output file it made and closes the problem file. The handlers are
// installed without SA_RESTART, so that a read that waits on a pipe returns
// and the run sees the request. The destructor restores the earlier
// handling and then forgets a request that came too late to matter.
class StopSignalHandlers {
public:
    StopSignalHandlers();
    ~StopSignalHandlers();
    StopSignalHandlers(const StopSignalHandlers&) = delete;
    StopSignalHandlers& operator=(const StopSignalHandlers&) = delete;

private:
    std::optional<StopSignalHandling> handling_;
};

// Ends the program the way signal would have ended it, once the stopped run
// has cleaned up: a shell reports status 128 + signal, and a script that
// runs the command in a loop stops as well.
[[noreturn]] void EndBySignal(int signal);

}  // namespace kestrane::cli
