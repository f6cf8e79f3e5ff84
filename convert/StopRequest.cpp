#include "StopRequest.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <csignal>

namespace kestrane {
namespace {

// The one piece of state a signal handler may touch: written only by
// NoteStopRequest from a handler (or cleared between runs), read by the run.
// A sig_atomic_t is read and written whole even when a signal interrupts.
volatile std::sig_atomic_t stopSignal = 0;

// True when fd is ready; false when a signal ended the wait.
bool WaitOnce(int fd, short events) {
    const StopSignalsHeld held;
    if (stopSignal != 0) return false;
    pollfd wanted{fd, events, 0};
    return ::ppoll(&wanted, 1, nullptr, &held.Earlier()) >= 0 || errno != EINTR;
}

}  // namespace

void NoteStopRequest(int signal) noexcept { stopSignal = signal; }

void ClearStopRequest() noexcept { stopSignal = 0; }

void ThrowIfStopRequested() {
    if (const int signal = stopSignal; signal != 0) throw RunInterrupted(signal);
}

void WaitUntilReady(int fd, short events) {
    while (!WaitOnce(fd, events)) ThrowIfStopRequested();
}

}  // namespace kestrane
