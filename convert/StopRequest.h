#pragma once

#include <array>
#include <csignal>
#include <exception>

namespace kestrane {

// A batch run asked to stop by a signal (SIGINT, SIGTERM, SIGHUP). The
// batch command's handlers only note the signal; the run looks at the note
// between records and whenever it waits for a pipe (DescriptorWait.h), and
// then ends with RunInterrupted. A program that installs no handler (the window)
// never sees a note, so its runs are never stopped this way.

// The signals that ask a batch run to stop.
inline constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

// Notes that signal asked the run to stop. Async-signal-safe: this is all
// a handler does.
void NoteStopRequest(int signal) noexcept;
// The signal that asked to stop, 0 while none did.
int PendingStopRequest() noexcept;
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

}  // namespace kestrane
