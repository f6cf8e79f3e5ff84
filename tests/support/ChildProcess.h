#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"

namespace kestrane::testing {

// What a child runs without. Tests run as root in CI, and root ignores file
// permissions; a child that should meet a read-only folder therefore drops
// to the unprivileged user "nobody" first.
struct ChildLimits {
    bool dropRoot = true;
    // A file size limit makes the disk "full" for the child: its write fails
    // with EFBIG. SIGXFSZ is ignored for it, as a real full disk sends no
    // signal but fails the write (ENOSPC).
    std::optional<rlim_t> maxFileBytes;
    // The lowest CPU priority: a test that watches the child is woken
    // before the child gets far.
    bool lowPriority = false;
    // An address space limit (RLIMIT_AS, the shell's "ulimit -v") runs the
    // child short of memory: its allocations fail beyond it.
    std::optional<rlim_t> maxAddressBytes;
};

// Where the child's standard streams lead. They are opened in the child, so
// that a pipe at one of them blocks the child, not the test. A path of
// kClosedStream leaves that descriptor closed, as the shell's "<&-" does.
struct ChildStreams {
    std::string stdinPath = "/dev/null";
    std::string stdoutPath = "/dev/null";
    std::string stderrPath = "/dev/null";
    // How stdoutPath is opened: as the shell's ">" by default; O_APPEND
    // makes it ">>", O_RDWR without O_TRUNC "1<>", O_NONBLOCK a pipe that
    // does not block.
    int stdoutFlags = O_WRONLY | O_CREAT | O_TRUNC;
};

inline const std::string kClosedStream;

// A child that keeps the test's own user and limits.
inline const ChildLimits kNoLimits{
    .dropRoot = false, .maxFileBytes = std::nullopt, .lowPriority = false, .maxAddressBytes = std::nullopt};

struct ChildExit {
    bool exited = false;  // false: ended by a signal
    int code = -1;        // the exit code, or the signal number
    // The most memory the child (or a child of its own) held at once.
    long peakMemoryKiB = 0;
};

// Exit code of a child that could not open its streams, take on its limits
// or start its program.
inline constexpr int kChildSetupFailed = 125;
inline constexpr uid_t kNobody = 65534;

// A program run as a child process, found on PATH unless argv[0] names a
// path; no shell stands between: every argument reaches it as it is.
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv, const ChildStreams& streams, const ChildLimits& limits);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Stops the child (SIGSTOP); false when it has already ended, whose end
    // is then kept for Wait.
    bool Pause();
    // Waits until the child stops, as one that raised SIGSTOP on itself
    // does; false when it ended instead, whose end is then kept for Wait.
    bool WaitUntilStopped();
    void Resume();
    // Sends signal to the child, as a user or the system would.
    void Signal(int signal);
    ChildExit Wait();

private:
    pid_t pid_ = -1;
    std::optional<ChildExit> ended_;
};

// Whether file permissions bind a child that runs argv: true when the tests
// do not run as root, or when root can drop to nobody and nobody can run it
// (the build folder may lie where nobody cannot reach).
bool ChildrenMeetPermissions(const std::vector<std::string>& argv);

struct CommandResult {
    int exitCode = -1;  // -1: ended by a signal
    std::string out;
    std::string err;
};

// Runs argv as a child process to its end, its standard input reading
// stdinPath; what it prints is collected through files in dir.
CommandResult RunToEnd(const std::vector<std::string>& argv, const TempDir& dir,
                       const std::string& stdinPath = "/dev/null");

}  // namespace kestrane::testing
