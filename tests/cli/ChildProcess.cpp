/*
 * Runs a command in a forked child, with its standard error in a file and its standard output
 * discarded, and lets a test pause, resume, poll or await it. The constructor forks; the child
 * sets up its descriptors and limits and then execs, while the parent keeps pid_. Once waitpid has
 * reaped the child, ended_ holds the result. Pause, Poll, Wait and the destructor look at it
 * first, because a reaped pid may belong to another process.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kestrane::cli {
namespace {

ChildExit Decode(int status) {
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status)};
    return {false, WTERMSIG(status)};
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void BecomeChild(char* const* argv, int stderrFd, int nullFd, const ChildLimits& limits) {
    if (::dup2(stderrFd, STDERR_FILENO) < 0 || ::dup2(nullFd, STDOUT_FILENO) < 0) ::_exit(kChildSetupFailed);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the child,
    // so the command meets it as an ordinary write error.
    if (limits.maxFileBytes) {
        ::signal(SIGXFSZ, SIG_IGN);  // kept across exec: ignored signals stay ignored
        const rlimit limit{*limits.maxFileBytes, *limits.maxFileBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kChildSetupFailed);
    }
    if (limits.dropRoot && ::geteuid() == 0) {
        // The groups must go first: once the user is changed, the child has no right to change
        // them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0) {
            ::_exit(kChildSetupFailed);
        }
    }
    ::execv(argv[0], argv);
    ::_exit(kChildSetupFailed);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& stderrPath,
                           const ChildLimits& limits) {
    // The argument array is built before the fork, since allocating memory in the child is not
    // async-signal-safe.
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const int stderrFd = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (stderrFd < 0) throw std::runtime_error("cannot create " + stderrPath + ": " + std::strerror(errno));
    // What the children print on stdout (help texts, reports) is not examined.
    const int nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    pid_ = nullFd < 0 ? -1 : ::fork();
    if (pid_ == 0) BecomeChild(pointers.data(), stderrFd, nullFd, limits);
    // Saved at once, because close may change errno before the message is made.
    const int forkError = errno;
    ::close(stderrFd);
    if (nullFd >= 0) ::close(nullFd);
    if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(forkError));
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

bool ChildProcess::Pause() {
    if (ended_) return false;
    ::kill(pid_, SIGSTOP);
    int status = 0;
    // WUNTRACED makes waitpid report the stop itself, so true means the child is really standing
    // still. False means it ended first.
    while (::waitpid(pid_, &status, WUNTRACED) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    if (WIFSTOPPED(status)) return true;
    ended_ = Decode(status);
    return false;
}

std::optional<ChildExit> ChildProcess::Poll() {
    if (ended_) return ended_;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) ended_ = Decode(status);
    return ended_;
}

void ChildProcess::Resume() { ::kill(pid_, SIGCONT); }

ChildExit ChildProcess::Wait() {
    if (ended_) return *ended_;
    int status = 0;
    for (;;) {
        if (::waitpid(pid_, &status, 0) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("waitpid failed");
        }
        if (!WIFSTOPPED(status)) break;
    }
    ended_ = Decode(status);
    return *ended_;
}

bool ChildrenMeetPermissions(const std::vector<std::string>& argv) {
    // Without root nothing needs a trial run. As root the command is run to its end, so argv must
    // be one that ends by itself.
    if (::geteuid() != 0) return true;
    ChildProcess probe(argv, "/dev/null", ChildLimits{});
    const ChildExit end = probe.Wait();
    return end.exited && end.code == 0;
}

}  // namespace kestrane::cli
