#include "IsolatedTableLoad.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "DatabaseError.h"
#include "TableStream.h"
#include "UniqueDescriptor.h"

extern char** environ;

namespace kestrane::lookup {
namespace {

// The child process until it has been waited for; killed if still running
// when this goes away, so that no child outlives a failed load.
class ReaderProcess {
public:
    explicit ReaderProcess(pid_t pid) : pid_(pid) {}
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;
    ~ReaderProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    void Kill() { ::kill(pid_, SIGKILL); }

    // The wait status, or -1 when the child cannot be waited for (for
    // example because the program ignores SIGCHLD).
    int Wait() {
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(pid_, &status, 0);
        } while (result < 0 && errno == EINTR);
        pid_ = -1;
        return result < 0 ? -1 : status;
    }

private:
    pid_t pid_;
};

constexpr const char* kReaderName = "kestrane-table-reader";

// Why the file at path cannot serve as the reader; empty when it can.
std::string RefusalOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? "missing" : std::strerror(errno);
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    if (::access(path.c_str(), X_OK) != 0) return "not executable";
    return "";
}

// The running program's own path, links resolved; throws DatabaseError
// starting with failure when it cannot be read.
std::filesystem::path RunningProgram(const std::string& failure) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        throw DatabaseError(failure + " cannot be looked for: the running program's own path is unknown " +
                            "(/proc/self/exe: " + error.message() + ").");
    }
    return self;
}

// The table reader program. It is looked for only relative to the running
// program (the same place in an install and in the build folder), never at
// a fixed path: a copy of a program, or an installed one, must not run
// whatever file happens to lie at a path of the machine that built it.
std::string TableReaderProgram(const std::string& displayPath) {
    const std::string failure =
        "Cannot read the database file " + displayPath + ": the helper program " + kReaderName;
    // The program's path has its links resolved, so ".." leads to the
    // folder above the program's own.
    const std::string place =
        (RunningProgram(failure).parent_path() / KESTRANE_READER_FROM_BINDIR / kReaderName).lexically_normal();
    const std::string refusal = RefusalOf(place);
    if (!refusal.empty())
        throw DatabaseError(failure + " is not installed (looked for " + place + ": " + refusal + ").");
    return place;
}

// A copy of fd at 10 or above, so that placing the copies at 0 and 3 in the
// reader cannot overwrite one before it has been placed.
UniqueDescriptor HighCopy(int fd, const std::string& displayPath) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (copy < 0)
        throw DatabaseError("Cannot read the database file " + displayPath + ": " + std::strerror(errno) + ".");
    return UniqueDescriptor(copy);
}

// Starts the reader by exec, never by a bare fork: this program may have
// other threads, and a forked child could wait forever for a lock that one
// of them held (in malloc, say) at the moment of the fork.
pid_t SpawnReader(int databaseFd, int answerFd, const ReaderLimits& limits, const std::string& displayPath) {
    const std::string program = TableReaderProgram(displayPath);
    const UniqueDescriptor database = HighCopy(databaseFd, displayPath);
    const UniqueDescriptor answer = HighCopy(answerFd, displayPath);
    posix_spawn_file_actions_t actions{};
    ::posix_spawn_file_actions_init(&actions);
    const auto destroy = [](posix_spawn_file_actions_t* toDestroy) { ::posix_spawn_file_actions_destroy(toDestroy); };
    const std::unique_ptr<posix_spawn_file_actions_t, decltype(destroy)> destroyActions(&actions, destroy);
    ::posix_spawn_file_actions_adddup2(&actions, database.Get(), 0);
    ::posix_spawn_file_actions_adddup2(&actions, answer.Get(), 3);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string cpu = std::to_string(limits.cpuSeconds);
    std::string answerBytes = std::to_string(limits.answerBytes);
    std::string spare = std::to_string(limits.spareAddressSpace);
    // The reader ends when this process does (TableReaderMain.cpp). Its end
    // is tied to the thread that starts it, which stays here until the
    // reader has ended.
    std::string parent = std::to_string(::getpid());
    std::string name = program;
    char* const argv[] = {name.data(), cpu.data(), answerBytes.data(), spare.data(), parent.data(), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    if (error != 0) {
        throw DatabaseError("Cannot read the database file " + displayPath + ": cannot start " + program + ": " +
                            std::strerror(error) + ".");
    }
    return pid;
}

// ---- parent side ----

enum class Outcome { Complete, Closed, TimedOut, TooLarge };

// Reads exactly out.size() bytes from fd before the deadline.
Outcome ReadExactly(int fd, std::string& out, std::chrono::steady_clock::time_point deadline) {
    std::size_t done = 0;
    while (done < out.size()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Outcome::TimedOut;
        pollfd request{fd, POLLIN, 0};
        const int ready = ::poll(&request, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? Outcome::TimedOut : Outcome::Closed;
        const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) return Outcome::Closed;
        done += static_cast<std::size_t>(got);
    }
    return Outcome::Complete;
}

// The reader's answer: 8 bytes of length, then that many bytes.
Outcome ReceiveAnswer(int fd, const ReaderLimits& limits, std::string& answer) {
    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    std::string header(8, '\0');
    if (Outcome outcome = ReadExactly(fd, header, deadline); outcome != Outcome::Complete) return outcome;
    std::uint64_t size = 0;
    for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(header[i]);
    if (size > limits.answerBytes) return Outcome::TooLarge;
    answer.resize(static_cast<std::size_t>(size));
    return ReadExactly(fd, answer, deadline);
}

[[noreturn]] void Damaged(const std::string& path, const std::string& detail) {
    throw DatabaseError("The database file " + path + " is damaged or not a database: " + detail + ".");
}

std::string DescribeEnd(int status) {
    if (status >= 0 && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU || signal == SIGKILL) return "reading it did not finish in time";
        return "reading it failed (signal " + std::to_string(signal) + ")";
    }
    return "reading it stopped without an answer";
}

}  // namespace

LoadedTables LoadTablesIsolated(int fileDescriptor, const std::string& displayPath,
                                          const ReaderLimits& limits) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw DatabaseError("Cannot read the database file " + displayPath + ": " + std::strerror(errno) + ".");
    UniqueDescriptor answerIn(ends[0]);
    UniqueDescriptor answerOut(ends[1]);
    ReaderProcess child(SpawnReader(fileDescriptor, answerOut.Get(), limits, displayPath));
    answerOut.Reset();  // the child holds the only writing end now
    auto answer = std::make_unique<std::string>();
    const Outcome outcome = ReceiveAnswer(answerIn.Get(), limits, *answer);
    if (outcome != Outcome::Complete) child.Kill();
    const int status = child.Wait();
    if (outcome == Outcome::TooLarge) Damaged(displayPath, "its tables are too large to load");
    if (outcome == Outcome::TimedOut) Damaged(displayPath, "reading it did not finish in time");
    if (outcome != Outcome::Complete) Damaged(displayPath, DescribeEnd(status));
    TableAnswer decoded;
    try {
        decoded = DecodeTableAnswer(*answer);
    } catch (const DatabaseError& error) {
        Damaged(displayPath, error.what());
    }
    if (!decoded.failure.empty()) Damaged(displayPath, decoded.failure);
    return {std::move(answer), std::move(decoded.tables)};
}

}  // namespace kestrane::lookup
