#include "StopSignalHandling.h"

namespace kestrane {
namespace {

bool IsIgnored(int signal) {
    struct sigaction current {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

sigset_t StopSignalSet() {
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals) sigaddset(&stops, signal);
    return stops;
}

StopSignalsHeld::StopSignalsHeld() {
    const sigset_t stops = StopSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &stops, &earlier_);
}

StopSignalsHeld::~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &earlier_, nullptr); }

StopSignalHandling::StopSignalHandling(void (*handle)(int), int flags, const sigset_t& held) {
    struct sigaction handler {};
    handler.sa_handler = handle;
    handler.sa_mask = held;
    handler.sa_flags = flags;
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

}  // namespace kestrane
