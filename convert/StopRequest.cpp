#include "StopRequest.h"

#include <csignal>

namespace kestrane {
namespace {

// The one piece of state a signal handler may touch: written only by
// NoteStopRequest from a handler (or cleared between runs), read by the run.
// A sig_atomic_t is read and written whole even when a signal interrupts.
volatile std::sig_atomic_t stopSignal = 0;

}  // namespace

void NoteStopRequest(int signal) noexcept { stopSignal = signal; }

int PendingStopRequest() noexcept { return stopSignal; }

void ClearStopRequest() noexcept { stopSignal = 0; }

void ThrowIfStopRequested() {
    if (const int signal = stopSignal; signal != 0) throw RunInterrupted(signal);
}

}  // namespace kestrane
