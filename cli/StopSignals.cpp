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

StopSignalHandling::StopSignalHandling(const struct sigaction& handler) {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        struct sigaction before {};
        if (IsIgnored(kStopSignals[i]) || ::sigaction(kStopSignals[i], &handler, &before) != 0) continue;
        earlier_[i] = before;
    }
}

StopSignalHandling::~StopSignalHandling() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (earlier_[i]) ::sigaction(kStopSignals[i], &*earlier_[i], nullptr);
    }
}

StopSignalHandlers::StopSignalHandlers() {
    struct sigaction handler {};
    handler.sa_handler = NoteStopRequest;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = 0;  // no SA_RESTART
    handling_.emplace(handler);
}

StopSignalHandlers::~StopSignalHandlers() {
    handling_.reset();
    ClearStopRequest();
}

void EndBySignal(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    sigset_t only {};
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    // Only reached for a signal whose default is not to end the program.
    ::_exit(kExitBySignal + signal);
}

}  // namespace kestrane::cli
