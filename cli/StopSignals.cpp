#include "StopSignals.h"

#include <unistd.h>

#include "ExitCodes.h"
#include "StopRequest.h"

namespace kestrane::cli {

StopSignalHandlers::StopSignalHandlers() {
    sigset_t nothing;
    sigemptyset(&nothing);
    handling_.emplace(NoteStopRequest, 0, nothing);  // no SA_RESTART
}

StopSignalHandlers::~StopSignalHandlers() {
    // Handlers go first: a signal noted after the clearing would leave a stale request behind.
    handling_.reset();
    ClearStopRequest();
}

void EndBySignal(int signal) {
    // With the handler still in place, the raise below would only call it and not end the program.
    std::signal(signal, SIG_DFL);
    sigset_t only {};
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Only reached for a signal whose default is not to end the program.
    ::_exit(kExitBySignal + signal);
}

}  // namespace kestrane::cli
