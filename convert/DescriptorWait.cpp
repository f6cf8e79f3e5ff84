#include "DescriptorWait.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>

#include "StopRequest.h"

namespace kestrane {
namespace {

// Holds the stop signals back while it lives.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        for (const int signal : kStopSignals) sigaddset(&stops, signal);
        ::pthread_sigmask(SIG_BLOCK, &stops, &earlier_);
    }
    ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &earlier_, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

    // The mask from before, which lets the stop signals in again.
    const sigset_t& Earlier() const { return earlier_; }

private:
    sigset_t earlier_{};
};

// True when fd is ready; false when a signal ended the wait.
bool WaitOnce(int fd, short events) {
    const StopSignalsHeld held;
    if (PendingStopRequest() != 0) return false;
    pollfd wanted{fd, events, 0};
    return ::ppoll(&wanted, 1, nullptr, &held.Earlier()) >= 0 || errno != EINTR;
}

}  // namespace

void WaitUntilReady(int fd, short events) {
    while (!WaitOnce(fd, events)) ThrowIfStopRequested();
}

}  // namespace kestrane
