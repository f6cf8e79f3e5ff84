#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kestrane::testing {
namespace {

ChildExit Decode(int status, const rusage& usage) {
    if (WIFEXITED(status)) return {true, WEXITSTATUS(status), usage.ru_maxrss};
    return {false, WTERMSIG(status), usage.ru_maxrss};
}

// Points descriptor target at path, opened with flags, or closes it for an
// empty path; in the child only.
bool Redirect(const char* path, int flags, int target) {
    if (*path == '\0') return ::close(target) == 0 || errno == EBADF;
    const int fd = ::open(path, flags, 0644);
    if (fd < 0) return false;
    const bool moved = fd == target || ::dup2(fd, target) == target;
    if (fd != target) ::close(fd);
    return moved;
}

// Runs in the forked child: only async-signal-safe calls until exec.
[[noreturn]] void BecomeChild(char* const* argv, const ChildStreams& streams, const ChildLimits& limits) {
    if (!Redirect(streams.stdinPath.c_str(), O_RDONLY, STDIN_FILENO) ||
        !Redirect(streams.stdoutPath.c_str(), streams.stdoutFlags, STDOUT_FILENO) ||
        !Redirect(streams.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, STDERR_FILENO)) {
        ::_exit(kChildSetupFailed);
    }
    if (limits.maxFileBytes) {
        ::signal(SIGXFSZ, SIG_IGN);  // kept across exec: ignored signals stay ignored
        const rlimit limit{*limits.maxFileBytes, *limits.maxFileBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kChildSetupFailed);
    }
    if (limits.lowPriority && ::setpriority(PRIO_PROCESS, 0, 19) != 0) ::_exit(kChildSetupFailed);
    if (limits.maxAddressBytes) {
        const rlimit limit{*limits.maxAddressBytes, *limits.maxAddressBytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kChildSetupFailed);
    }
    if (limits.dropRoot && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
            ::setresuid(kNobody, kNobody, kNobody) != 0) {
            ::_exit(kChildSetupFailed);
        }
    }
    ::execvp(argv[0], argv);
    ::_exit(kChildSetupFailed);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildStreams& streams,
                           const ChildLimits& limits) {
    std::vector<std::string> args = argv;
    std::vector<char*> pointers;
    for (std::string& arg : args) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) BecomeChild(pointers.data(), streams, limits);
    if (pid_ < 0) throw std::runtime_error(std::string("fork failed: ") + std::strerror(errno));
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
    return WaitUntilStopped();
}

bool ChildProcess::WaitUntilStopped() {
    if (ended_) return false;
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, WUNTRACED, &usage) < 0) {
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    if (WIFSTOPPED(status)) return true;
    ended_ = Decode(status, usage);
    return false;
}

void ChildProcess::Resume() { ::kill(pid_, SIGCONT); }

void ChildProcess::Signal(int signal) {
    if (!ended_) ::kill(pid_, signal);
}

ChildExit ChildProcess::Wait() {
    if (ended_) return *ended_;
    int status = 0;
    rusage usage{};
    for (;;) {
        if (::wait4(pid_, &status, 0, &usage) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("waitpid failed");
        }
        if (!WIFSTOPPED(status)) break;
    }
    ended_ = Decode(status, usage);
    return *ended_;
}

bool ChildrenMeetPermissions(const std::vector<std::string>& argv) {
    if (::geteuid() != 0) return true;
    ChildProcess probe(argv, ChildStreams{}, ChildLimits{});
    const ChildExit end = probe.Wait();
    return end.exited && end.code == 0;
}

CommandResult RunToEnd(const std::vector<std::string>& argv, const TempDir& dir, const std::string& stdinPath) {
    const ChildStreams streams{stdinPath, dir.File("stdout.txt"), dir.File("stderr.txt")};
    ChildProcess child(argv, streams, kNoLimits);
    const ChildExit end = child.Wait();
    CommandResult result;
    result.exitCode = end.exited ? end.code : -1;
    result.out = ReadBytes(streams.stdoutPath);
    result.err = ReadBytes(streams.stderrPath);
    return result;
}

}  // namespace kestrane::testing
