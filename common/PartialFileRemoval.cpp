#include "PartialFileRemoval.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>

namespace kestrane {
namespace {

// The temporary file of the work under way, where a signal handler may
// reach it: a fixed buffer, filled while the signals are held back, so that
// the handler does nothing but unlink() it and end the program. The only
// state shared process-wide, and only for the handler.
char partialPath[PATH_MAX] = {};
volatile std::sig_atomic_t partialArmed = 0;

// Async-signal-safe throughout. SA_RESETHAND has put the default action
// back, and the signal stays held back until the handler returns: the
// raised signal then ends the program as it would have without the handler.
void RemovePartialAndEnd(int signal) {
    if (partialArmed != 0) ::unlink(partialPath);
    ::raise(signal);
}

}  // namespace

PartialFileRemoval::PartialFileRemoval() : handling_(RemovePartialAndEnd, SA_RESETHAND, StopSignalSet()) {}

PartialFileRemoval::~PartialFileRemoval() { partialArmed = 0; }

PendingFile PartialFileRemoval::CreateArmed(const std::string& target) const {
    const StopSignalsHeld held;
    PendingFile file(target);
    const std::string& path = file.TemporaryPath();
    // A longer path could not have been created: open() refuses it.
    if (path.size() < sizeof partialPath) {
        std::memcpy(partialPath, path.c_str(), path.size() + 1);
        partialArmed = 1;
    }
    return file;
}

}  // namespace kestrane
