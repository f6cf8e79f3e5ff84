#pragma once

#include <csignal>
#include <exception>

#include "StopSignalHandling.h"

namespace kestrane {

// A batch run asked to stop by a signal (kStopSignals: SIGINT, SIGTERM,
// SIGHUP). The batch command's handlers only note the signal; the run looks
// at the note between records and whenever it waits for a pipe
// (WaitUntilReady), and then ends with RunInterrupted. A program that
// installs no handler (the window) never sees a note, so its runs are never
// stopped this way.

// Notes that signal asked the run to stop. Async-signal-safe: this is all
// a handler does.
void NoteStopRequest(int signal) noexcept;
// Forgets the note, for a handler that is removed again.
void ClearStopRequest() noexcept;

// Ends a run that a signal asked to stop; unlike an error, it takes the
// unfinished output away with it.
class RunInterrupted : public std::exception {
public:
    explicit RunInterrupted(int signal) : signal_(signal) {}
    int Signal() const { return signal_; }
    const char* what() const noexcept override { return "the run was stopped by a signal"; }

private:
    int signal_;
};

// Raises RunInterrupted when a signal asked to stop.
void ThrowIfStopRequested();

// Waits until a descriptor can give (POLLIN) or take (POLLOUT) bytes, or
// has an error or a closed other end, which the read or write that follows
// reports. Every read and write of a SystemFile that is no regular file
// goes through it, so that a run waiting on a pipe sees a stop request and
// ends with RunInterrupted. The stop signals are held back until the wait
// itself lets them in, so one that comes just before it still ends it:
// otherwise it could come after the last look at the note and before a read
// that then waits for ever. A descriptor that does not block (the flag
// belongs to the open pipe, and the program at its other end can set it) is
// waited for instead of failing with EAGAIN.
void WaitUntilReady(int fd, short events);

}  // namespace kestrane
