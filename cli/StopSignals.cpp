/*
 * Installs one handler for the stop signals, puts the earlier handling back, and lets the program
 * die by a chosen signal. StopSignalHandling does the system calls; StopSignalHandlers wraps it
 * around NoteStopRequest.
 */
#include "StopSignals.h"

#include <unistd.h>

#include "ExitCodes.h"
#include "StopRequest.h"

namespace kestrane::cli {
namespace {

bool IsIgnored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

StopSignalHandling::StopSignalHandling(void (*handle)(int), int flags, const sigset_t& held) {
    struct sigaction handler {};
    handler.sa_handler = handle;
    handler.sa_mask = held;
    handler.sa_flags = flags;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction before {};
        if (IsIgnored(kStopSignals[i]) || ::sigaction(kStopSignals[i], &handler, &before) != 0) continue;
        // Set only where a handler was really installed, so the destructor leaves an ignored
        // signal untouched.
        earlier_[i] = before;
    }
}

StopSignalHandling::~StopSignalHandling() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (earlier_[i]) ::sigaction(kStopSignals[i], &*earlier_[i], nullptr);
    }
}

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
