/*
 * Reads a database file in a forked child, so that a crash or runaway in the parser stays out of
 * the calling program. The child limits its own resources, reads the file into memory, and sends
 * one length-prefixed answer through a pipe, either tables or a failure text. The parent receives
 * it under a deadline, kills the child if the answer is not complete, waits for it, and only then
 * decodes. Failures reach the caller as DatabaseError.
 */
#include "IsolatedTableLoad.h"

#include "DatabaseError.h"
#include "JetTableReader.h"
#include "TableStream.h"
#include "UniqueDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <utility>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves far more address space than an ordinary program, so a cap on it would
// stop the child from working.
#define KESTRANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANE_UNDER_ASAN 1
#endif
#endif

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
        // Wait sets pid_ to -1, which makes this a no-op after a normal finish. The test matters:
        // kill with -1 would signal every process the user may signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

    // Call this only before Wait, while pid_ still names the child.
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

std::string ReasonFromErrno(int error) { return std::strerror(error); }

// ---- child side: only async-safe steps before libmdb runs, then _exit ----

void SetLimit(int resource, rlim_t value) {
    // The soft and hard limits are equal, so there is no room to raise the soft one later.
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

void RedirectOutputToNull() {
    // libmdb prints warnings about damaged pages; they mean nothing to the user.
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A pipe may take only part of a long answer; the loop continues with the rest.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string FrameAnswer(const std::string& answer) {
    std::string frame;
    const std::uint64_t size = answer.size();
    // The length goes out as eight bytes, lowest first: 300 is sent as 2C 01 and six zero bytes.
    // It lets the parent tell a whole answer from one cut short by a crash.
    for (int shift = 0; shift < 64; shift += 8) frame += static_cast<char>((size >> shift) & 0xFF);
    return frame + answer;
}

std::string ReadWholeFile(int fd, std::size_t sizeLimit) {
    struct stat info {};
    // The messages thrown here are sentence fragments, because the parent places them after the
    // file name and a colon.
    if (::fstat(fd, &info) != 0) throw DatabaseError("its size cannot be read");
    if (static_cast<std::uint64_t>(info.st_size) > sizeLimit) throw DatabaseError("it is too large");
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The file position is shared with the parent after fork, so pread with explicit offsets
        // is used; it neither depends on that position nor moves it.
        const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw DatabaseError("it cannot be read: " + ReasonFromErrno(errno));
        // The file became shorter since fstat; the resize below drops the unread tail.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
    return bytes;
}

void ApplyChildLimits(int fd, const ReaderLimits& limits) {
    SetLimit(RLIMIT_CORE, 0);  // a crash on a damaged file leaves no core file
    SetLimit(RLIMIT_CPU, limits.cpuSeconds);
#ifndef KESTRANE_UNDER_ASAN
    struct stat info {};
    const std::size_t fileSize = ::fstat(fd, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
    // Allows twice the file size plus a fixed spare amount: a file of 10 MB gets 20 MB and the
    // spare. If the size is unknown, only the spare remains. An allocation beyond this fails with
    // an exception that RunReaderChild turns into an answer.
    SetLimit(RLIMIT_AS, static_cast<rlim_t>(2 * fileSize + limits.spareAddressSpace));
#else
    (void)fd;
#endif
}

[[noreturn]] void RunReaderChild(int fd, int answerFd, const ReaderLimits& limits) {
    RedirectOutputToNull();
    // The limits must be in force before any byte of the file is parsed.
    ApplyChildLimits(fd, limits);
    std::string answer;
    try {
        PrepareJetReaderEnvironment();
        std::string bytes = ReadWholeFile(fd, limits.answerBytes);
        answer = ReadJetTables(bytes, limits.answerBytes);
    } catch (const DatabaseError& error) {
        answer = EncodeReadFailure(error.what());
    } catch (const std::exception&) {
        answer = EncodeReadFailure("it needs more memory than a lookup database can");
    }
    // A read failure is an answer too, so the exit status tells only whether the answer was sent.
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    const bool sent = WriteAll(answerFd, FrameAnswer(answer));
    ::_exit(sent ? 0 : 1);
}

// ---- parent side ----

class AnswerReceiver {
public:
    // The deadline is fixed once, so header and body share a single time budget. The limits are
    // kept by reference and must outlive the receiver.
    AnswerReceiver(int fd, const ReaderLimits& limits)
        : fd_(fd), limits_(limits), deadline_(std::chrono::steady_clock::now() + limits.wallTime) {}

    enum class Outcome { Complete, Closed, TimedOut, TooLarge };

    Outcome Receive(std::string& answer) {
        std::string header;
        if (Outcome outcome = ReadExactly(header, 8); outcome != Outcome::Complete) return outcome;
        std::uint64_t size = 0;
        // Reverses FrameAnswer: for 2C 01 the last step computes (1 << 8) | 0x2C = 300. The cast
        // keeps bytes from 0x80 up from being sign-extended.
        for (int i = 7; i >= 0; --i) size = (size << 8) | static_cast<unsigned char>(header[i]);
        // Checked before ReadExactly resizes the buffer, so a wrong length cannot cause a huge
        // allocation.
        if (size > limits_.answerBytes) return Outcome::TooLarge;
        return ReadExactly(answer, static_cast<std::size_t>(size));
    }

private:
    // The buffer gets its full size up front, so after any outcome but Complete its tail is filler
    // and must not be used.
    Outcome ReadExactly(std::string& out, std::size_t size) {
        out.resize(size);
        std::size_t done = 0;
        while (done < size) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline_ - std::chrono::steady_clock::now());
            // Recomputed on every round, so interruptions don't extend the wait. Less than a
            // millisecond left rounds down to 0 and counts as timed out.
            if (left.count() <= 0) return Outcome::TimedOut;
            pollfd request{fd_, POLLIN, 0};
            const int ready = ::poll(&request, 1, static_cast<int>(left.count()));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) return ready == 0 ? Outcome::TimedOut : Outcome::Closed;
            const ssize_t got = ::read(fd_, out.data() + done, size - done);
            if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            // A read of 0 bytes means the child's end closed before everything promised had
            // arrived.
            if (got <= 0) return Outcome::Closed;
            done += static_cast<std::size_t>(got);
        }
        return Outcome::Complete;
    }

    int fd_;
    const ReaderLimits& limits_;
    std::chrono::steady_clock::time_point deadline_;
};

[[noreturn]] void Damaged(const std::string& path, const std::string& detail) {
    throw DatabaseError("The database file " + path + " is damaged or not a database: " + detail + ".");
}

std::string DescribeEnd(int status) {
    if (status >= 0 && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // Exceeding the CPU limit can end the child with either of these signals, so both are
        // reported as running out of time.
        if (signal == SIGXCPU || signal == SIGKILL) return "reading it did not finish in time";
        return "reading it failed (signal " + std::to_string(signal) + ")";
    }
    return "reading it stopped without an answer";
}

}  // namespace

std::vector<TableData> LoadTablesIsolated(int fileDescriptor, const std::string& displayPath,
                                          const ReaderLimits& limits) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw DatabaseError("Cannot read the database file " + displayPath + ": " + ReasonFromErrno(errno) + ".");
    UniqueDescriptor answerIn(ends[0]);
    UniqueDescriptor answerOut(ends[1]);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw DatabaseError("Cannot read the database file " + displayPath + ": " + ReasonFromErrno(errno) + ".");
    if (pid == 0) {
        answerIn.Release();  // the child must not run the parent's destructors
        // This call never returns, so everything below runs in the parent alone.
        RunReaderChild(fileDescriptor, answerOut.Release(), limits);
    }
    ReaderProcess child(pid);
    // While the parent kept a writing end, the pipe would show no end of file when the child dies,
    // and each crash would last until the deadline.
    answerOut.Reset();  // the child holds the only writing end now
    std::string answer;
    AnswerReceiver receiver(answerIn.Get(), limits);
    const AnswerReceiver::Outcome outcome = receiver.Receive(answer);
    // The child may still be computing or blocked on a full pipe; without the kill, Wait could
    // hang.
    if (outcome != AnswerReceiver::Outcome::Complete) child.Kill();
    const int status = child.Wait();
    if (outcome == AnswerReceiver::Outcome::TooLarge) Damaged(displayPath, "its tables are too large to load");
    if (outcome == AnswerReceiver::Outcome::TimedOut) Damaged(displayPath, "reading it did not finish in time");
    // Only Closed is left here, the one outcome for which the wait status explains what happened.
    if (outcome != AnswerReceiver::Outcome::Complete) Damaged(displayPath, DescribeEnd(status));
    TableAnswer decoded;
    try {
        decoded = DecodeTableAnswer(answer);
    } catch (const DatabaseError& error) {
        Damaged(displayPath, error.what());
    }
    if (!decoded.failure.empty()) Damaged(displayPath, decoded.failure);
    // A member of a local object is not moved implicitly on return; without std::move the tables
    // would be copied.
    return std::move(decoded.tables);
}

}  // namespace kestrane::lookup
