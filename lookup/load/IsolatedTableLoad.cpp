#include "IsolatedTableLoad.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "DatabaseError.h"
#include "ReaderExit.h"
#include "RunningProgram.h"
#include "TableStream.h"
#include "UniqueDescriptor.h"

extern char** environ;

namespace kestrane::lookup {
namespace {

[[noreturn]] void CannotRead(const std::string& path, const std::string& reason) {
    throw DatabaseError("Cannot read the database file " + path + ": " + reason + ".");
}

[[noreturn]] void Damaged(const std::string& path, const std::string& detail) {
    throw DatabaseError("The database file " + path + " is damaged or not a database: " + detail + ".");
}

// The reader process until it has been waited for; killed if still running
// when this goes away, so that no reader outlives a failed load.
class ReaderProcess {
public:
    explicit ReaderProcess(pid_t pid) : pid_(pid) {}
    ReaderProcess(const ReaderProcess&) = delete;
    ReaderProcess& operator=(const ReaderProcess&) = delete;
    ~ReaderProcess() {
        if (pid_ > 0) End(true);
    }

    // Waits for the reader's end, killing it first when asked. The wait
    // status, or -1 when the reader cannot be waited for (for example
    // because the program ignores SIGCHLD).
    int End(bool kill) {
        if (kill) ::kill(pid_, SIGKILL);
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

// The table reader program. It is looked for only relative to the running
// program (the same place in an install and in the build folder), never at
// a fixed path: a copy of a program, or an installed one, must not run
// whatever file happens to lie at a path of the machine that built it.
std::string TableReaderProgram(const std::string& displayPath) {
    const std::string helper = std::string("the helper program ") + kReaderName;
    const ProgramFolder self = RunningProgramFolder();
    if (self.path.empty()) {
        CannotRead(displayPath, helper + " cannot be looked for: the running program's own path is unknown (" +
                                    self.error + ")");
    }
    const std::string place =
        (std::filesystem::path(self.path) / KESTRANE_READER_FROM_BINDIR / kReaderName).lexically_normal();
    const std::string refusal = RefusalOf(place);
    if (!refusal.empty()) CannotRead(displayPath, helper + " is not installed (looked for " + place + ": " + refusal + ")");
    return place;
}

// A copy of fd at 10 or above, so that placing the copies at 0 and 3 in the
// reader cannot overwrite one before it has been placed.
UniqueDescriptor HighCopy(int fd, const std::string& displayPath) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
    if (copy < 0) CannotRead(displayPath, std::strerror(errno));
    return UniqueDescriptor(copy);
}

// The address space that the reader may take for the database open at fd:
// twice the file, which it maps, and the spare room of limits beyond.
rlim_t ReaderAddressSpace(int fd, const ReaderLimits& limits) {
    struct stat info {};
    const auto fileSize = ::fstat(fd, &info) == 0 ? static_cast<rlim_t>(info.st_size) : 0;
    return 2 * fileSize + limits.spareAddressSpace;
}

// Starts the reader by exec, never by a bare fork: this program may have
// other threads, and a forked child could wait forever for a lock that one
// of them held (in malloc, say) at the moment of the fork.
pid_t SpawnReader(int databaseFd, int answerFd, const ReaderLimits& limits, rlim_t addressSpace,
                  const std::string& displayPath) {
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
    // Standard error leads into the answer's pipe too, for the system
    // loader's reason should it fail to load the reader; the reader points
    // it nowhere first thing.
    ::posix_spawn_file_actions_adddup2(&actions, answer.Get(), 2);
    // The reader ends when this process does (TableReaderMain.cpp). Its end
    // is tied to the thread that starts it, which stays here until the
    // reader has ended.
    std::vector<std::string> arguments{program, std::to_string(limits.cpuSeconds), std::to_string(limits.answerBytes),
                                       std::to_string(addressSpace), std::to_string(::getpid())};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    // The system's own word that memory is short: for the process, or for
    // loading the program into it.
    if (error == ENOMEM) throw std::bad_alloc();
    if (error != 0) CannotRead(displayPath, "cannot start " + program + ": " + std::strerror(error));
    return pid;
}

// ---- parent side ----

enum class Outcome { Complete, Closed, TimedOut, TooLarge };

// The reader's answer: every byte it writes until it closes its end of the
// pipe, received before the deadline and within the size limit.
Outcome ReceiveAnswer(int fd, const ReaderLimits& limits, std::string& answer) {
    const auto deadline = std::chrono::steady_clock::now() + limits.wallTime;
    std::array<char, 64 * 1024> block;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return Outcome::TimedOut;
        pollfd request{fd, POLLIN, 0};
        const int ready = ::poll(&request, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return ready == 0 ? Outcome::TimedOut : Outcome::Closed;
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got < 0) return Outcome::Closed;
        if (got == 0) return Outcome::Complete;
        if (answer.size() + static_cast<std::size_t>(got) > limits.answerBytes) return Outcome::TooLarge;
        answer.append(block.data(), static_cast<std::size_t>(got));
    }
}

bool ExitedWith(int status, int code) { return status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == code; }

// The reader's first failed allocation ended it (ReaderMemory.cpp). It ran
// under the lower of two limits: the address space that this program was
// given (by the user's "ulimit -v", say), which the reader inherits, and the
// reader's own, addressSpace, for a database of this size. Under the first,
// memory was short before the file had what a lookup database may take:
// std::bad_alloc, as for an allocation of this program, so that one place
// words it for the user. Under its own, the file asked for more than a
// lookup database of its size can need: damaged.
[[noreturn]] void ReaderOutOfMemory(const std::string& displayPath, rlim_t addressSpace) {
    rlimit given{};
    if (::getrlimit(RLIMIT_AS, &given) == 0 && given.rlim_cur < addressSpace) throw std::bad_alloc();
    Damaged(displayPath, "it needs more memory than a lookup database can");
}

// The system could not load the reader, and its loader said why on the
// reader's standard error, which leads into the pipe: its words are the
// only account of the cause. The loader of the C library says that it
// failed or could not map a library into memory, or could not allocate
// memory, when the address space runs short; so that is a shortage of
// memory, said as such. Any other cause is an
// installation with a library missing, said in the loader's words.
[[noreturn]] void ReaderNotLoaded(const std::string& displayPath, std::string_view loaderWords) {
    for (const std::string_view shortage :
         {std::string_view("failed to map"), std::string_view("cannot map"), std::string_view("allocate memory")}) {
        if (loaderWords.find(shortage) != std::string_view::npos) throw std::bad_alloc();
    }
    constexpr std::size_t kShownBytes = 300;
    const std::string_view words = loaderWords.substr(0, std::min(loaderWords.find('\n'), kShownBytes));
    CannotRead(displayPath, std::string("the helper program ") + kReaderName + " cannot be loaded: " + std::string(words));
}

// Why a reader that gave no tables ended, for a file called damaged. A
// signal is the file's doing: SIGTRAP and SIGABRT are what GLib ends a
// process with when g_malloc fails, but in the reader no allocation fails
// without ending it at once with kReaderOutOfMemory (ReaderMemory.cpp), so
// a reader that dies by a signal had all the memory it asked for, and
// libmdb or GLib stopped on what the file holds.
std::string DescribeEnd(int status) {
    if (status >= 0 && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU || signal == SIGKILL) return "reading it did not finish in time";
        return "reading it failed (signal " + std::to_string(signal) + ")";
    }
    return "reading it stopped without an answer";
}

}  // namespace

LoadedTables LoadTablesIsolated(int fileDescriptor, const std::string& displayPath, const ReaderLimits& limits) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) CannotRead(displayPath, std::strerror(errno));
    UniqueDescriptor answerIn(ends[0]);
    UniqueDescriptor answerOut(ends[1]);
    const rlim_t addressSpace = ReaderAddressSpace(fileDescriptor, limits);
    ReaderProcess reader(SpawnReader(fileDescriptor, answerOut.Get(), limits, addressSpace, displayPath));
    answerOut.Reset();  // the reader holds the only writing end now
    // Grows with what arrives: room taken at once for the largest answer
    // allowed would fail on a machine short of memory before a byte came.
    auto answer = std::make_unique<std::string>();
    const Outcome outcome = ReceiveAnswer(answerIn.Get(), limits, *answer);
    // The reader closes the pipe just before it ends, and a whole answer is
    // decoded meanwhile; it is used only when the reader then ended normally
    // (or cannot be waited for to tell): the pipe's end is the answer's end.
    std::vector<TableData> tables;
    std::optional<std::string> notDecoded;  // the reader's own reason, or that its answer is malformed
    if (outcome == Outcome::Complete) {
        try {
            tables = DecodeTableAnswer(*answer);
        } catch (const DatabaseError& error) {
            notDecoded = error.what();
        }
    }
    const int status = reader.End(outcome != Outcome::Complete);
    if (outcome == Outcome::TooLarge) Damaged(displayPath, "its tables are too large to load");
    if (outcome == Outcome::TimedOut) Damaged(displayPath, "reading it did not finish in time");
    if (ExitedWith(status, kReaderOutOfMemory)) ReaderOutOfMemory(displayPath, addressSpace);
    if (ExitedWith(status, kReaderNotLoaded)) ReaderNotLoaded(displayPath, *answer);
    const bool endedNormally = status == 0 || status == -1;
    if (outcome != Outcome::Complete || answer->empty() || !endedNormally) Damaged(displayPath, DescribeEnd(status));
    if (notDecoded) Damaged(displayPath, *notDecoded);
    return {std::move(answer), std::move(tables)};
}

}  // namespace kestrane::lookup
