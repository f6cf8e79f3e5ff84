// kestrane-table-reader: the table reader process of the lookup engine
// (IsolatedTableLoad.cpp starts it; a user never does). libmdb runs here so
// that a crash, a hang or runaway memory on a damaged database ends only
// this process. It is started afresh by exec, never forked from a program
// that may hold locks in other threads.
//
//   descriptor 0: the database file, a regular file, mapped (never read:
//                 the descriptor shares its file position with the program)
//   descriptor 3: the encoded answer of TableStream.h; it ends where this
//                 process closes the descriptor, just before it ends
//   descriptor 2: the same pipe, until the first line of main points it
//                 nowhere: what arrives there before is the system loader's
//                 reason why it could not load this program
//   arguments:    CPU seconds, answer byte limit, address space bytes,
//                 the process id of the program that started it
//   exit status:  ReaderExit.h
//
// stdout leads nowhere, and so does stderr once main runs: libmdb prints
// warnings about damaged pages.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "DatabaseError.h"
#include "JetTableReader.h"
#include "ReaderExit.h"
#include "StandardDescriptors.h"
#include "TableStream.h"

namespace kestrane::lookup {
namespace {

constexpr int kDatabaseFd = 0;
constexpr int kAnswerFd = 3;

std::optional<std::uint64_t> Number(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Ends this process when the program that started it ends: the reader holds
// the database file open, and with it that program's lock on it, and nobody
// would read its answer. That program may already have ended before the
// request took hold; the reader then has another parent and ends at once.
void EndWithParent(pid_t startedBy) {
    (void)::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != startedBy) ::raise(SIGKILL);
}

[[noreturn]] void EndOutOfMemory() { ::_exit(kReaderOutOfMemory); }

// Lowers the limit to value, never raises it: a limit that the user or the
// system set is theirs, even where this process could raise it (as root),
// and the program that started this one tells which of the two bound
// (IsolatedTableLoad.cpp).
void LowerLimit(int resource, rlim_t value) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0) return;
    limit.rlim_cur = std::min(limit.rlim_cur, value);
    limit.rlim_max = std::min(limit.rlim_max, value);
    ::setrlimit(resource, &limit);
}

void ApplyLimits(rlim_t cpuSeconds, [[maybe_unused]] rlim_t addressSpace) {
    LowerLimit(RLIMIT_CORE, 0);  // a crash on a damaged file leaves no core file
    LowerLimit(RLIMIT_CPU, cpuSeconds);
#ifndef KESTRANE_UNDER_ASAN
    // Not under AddressSanitizer (the build defines KESTRANE_UNDER_ASAN),
    // whose shadow memory needs far more.
    LowerLimit(RLIMIT_AS, addressSpace);
#endif
}

// Standard error, which leads to the answer's pipe while the system loads
// this program, leads nowhere from here on; false when it cannot.
bool SilenceStandardError() {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return false;
    const bool moved = ::dup2(nowhere, STDERR_FILENO) == STDERR_FILENO;
    ::close(nowhere);
    return moved;
}

// The database file mapped whole into memory, private to this process:
// libmdb copies its pages out of it. Mapping it at once costs far less than
// reading it into a buffer that grows page by page.
class MappedDatabase {
public:
    explicit MappedDatabase(std::size_t cap) {
        struct stat info {};
        if (::fstat(kDatabaseFd, &info) != 0) CannotRead();
        size_ = static_cast<std::size_t>(info.st_size);
        if (size_ > cap) throw DatabaseError("it is too large");
        if (size_ == 0) return;
        void* bytes = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_POPULATE, kDatabaseFd, 0);
        // No room for the file's pages is a shortage of memory, not of the file.
        if (bytes == MAP_FAILED && errno == ENOMEM) EndOutOfMemory();
        if (bytes == MAP_FAILED) CannotRead();
        bytes_ = static_cast<char*>(bytes);
    }
    MappedDatabase(const MappedDatabase&) = delete;
    MappedDatabase& operator=(const MappedDatabase&) = delete;
    ~MappedDatabase() {
        if (bytes_) ::munmap(bytes_, size_);
    }

    std::span<char> Bytes() const { return {bytes_, size_}; }

private:
    [[noreturn]] static void CannotRead() { throw DatabaseError(std::string("it cannot be read: ") + std::strerror(errno)); }

    char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string ReadAnswer(std::size_t answerBytes) {
    try {
        const MappedDatabase database(answerBytes);
        return ReadJetTables(database.Bytes(), answerBytes);
    } catch (const DatabaseError& error) {
        return EncodeReadFailure(error.what());
    } catch (const std::bad_alloc&) {
        // Only where ReaderMemory.cpp is not built in, which ends the
        // process at the failed allocation itself.
        EndOutOfMemory();
    } catch (const std::exception&) {
        // A size beyond what a container can hold.
        return EncodeReadFailure("it needs more memory than a lookup database can");
    }
}

}  // namespace
}  // namespace kestrane::lookup

int main(int argc, char** argv) {
    using namespace kestrane::lookup;
    // First of all: the pipe of the answer must hold nothing but the answer.
    if (!SilenceStandardError()) return kReaderMisused;
    // Descriptor 0 is the database; libmdb's warnings must not land in a
    // file it opens should 1 be closed.
    kestrane::FillClosedStandardDescriptors();
    if (argc != 5) return kReaderMisused;
    const auto parent = Number(argv[4]);
    constexpr auto kLargestPid = static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max());
    if (!parent || *parent == 0 || *parent > kLargestPid) return kReaderMisused;
    EndWithParent(static_cast<pid_t>(*parent));
    const auto cpu = Number(argv[1]);
    const auto answerBytes = Number(argv[2]);
    const auto addressSpace = Number(argv[3]);
    if (!cpu || !answerBytes || !addressSpace) return kReaderMisused;
    ApplyLimits(static_cast<rlim_t>(*cpu), static_cast<rlim_t>(*addressSpace));
    const bool sent = WriteAll(kAnswerFd, ReadAnswer(static_cast<std::size_t>(*answerBytes)));
    // Closed before the process ends, so that the program has the whole
    // answer while this process still gives its memory back.
    ::close(kAnswerFd);
    // No exit handlers: libmdb's leftovers need no clean-up, and a leak
    // report must not change the exit status.
    ::_exit(sent ? kReaderAnswered : kReaderAnswerLost);
}
