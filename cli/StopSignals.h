#pragma once

#include <optional>

#include "StopRequest.h"
#include "StopSignalHandling.h"

namespace kestrane::cli {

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
