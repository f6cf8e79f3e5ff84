#include "SystemFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ConversionError.h"
#include "RegularFileOpening.h"
#include "StopRequest.h"

namespace kestrane {
namespace {

constexpr std::string_view kCannotOpen = "Cannot open file";
constexpr std::string_view kCannotCreate = "Cannot create file";
constexpr std::string_view kInUse = "it is in use by another program";

// Every message names what was tried, the file, and why it failed.
[[noreturn]] void Fail(std::string_view action, const std::string& path, std::string_view reason) {
    std::string message(action);
    message.append(" \"").append(path).append("\": ").append(reason);
    throw ConversionError(message);
}

[[noreturn]] void FailWithError(std::string_view action, const std::string& path, int error) {
    Fail(action, path, std::strerror(error));
}

// What a path that is not a regular file is, for a message; nullptr for a
// regular file.
const char* NotARegularFile(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return nullptr;
    if (S_ISDIR(info.st_mode)) return "it is a folder, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a pipe (FIFO), not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a regular file";
    return "it is not a regular file";
}

constexpr const char* kSymbolicLink = "it is a symbolic link, and nothing is written through one";

// A source may be a regular file or a pipe; a device such as /dev/zero
// never ends, and a folder or a socket holds no log.
const char* NotASource(const struct stat& info) {
    return S_ISFIFO(info.st_mode) ? nullptr : NotARegularFile(info);
}

// An open refused by O_NOFOLLOW says "too many levels of symbolic links";
// the user is told what stands there.
[[noreturn]] void FailToCreate(const std::string& path, int error) {
    struct stat info {};
    if (error == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        Fail(kCannotCreate, path, kSymbolicLink);
    }
    FailWithError(kCannotCreate, path, error);
}

// The opened regular file, or the error that action raises for path.
UniqueDescriptor RegularOrThrow(RegularFileOpening opening, std::string_view action, const std::string& path) {
    using Failure = RegularFileOpening::Failure;
    if (opening.failure == Failure::NotRegular) Fail(action, path, NotARegularFile(opening.info));
    if (opening.failure == Failure::Open) FailWithError(action, path, opening.error);
    return std::move(opening.file);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

void LockOrThrow(int fd, FileLockMode mode, std::string_view action, const std::string& path) {
    const int error = LockWithoutWaiting(fd, mode);
    if (error == EWOULDBLOCK) Fail(action, path, kInUse);
    if (error != 0) FailWithError(action, path, error);
}

void LockForReading(int fd, SystemFile::ReadLock lock, const std::string& path) {
    const FileLockMode mode = lock == SystemFile::ReadLock::Shared ? FileLockMode::Shared : FileLockMode::Exclusive;
    if (lock != SystemFile::ReadLock::None) LockOrThrow(fd, mode, kCannotOpen, path);
}

}  // namespace

SystemFile SystemFile::OpenForReading(const std::string& path, ReadLock lock) {
    // A device is refused before it is opened: opening one can block or act.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        if (const char* wrong = NotASource(info)) Fail(kCannotOpen, path, wrong);
    }
    UniqueDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) FailWithError(kCannotOpen, path, errno);
    if (::fstat(fd.Get(), &info) == 0 && S_ISDIR(info.st_mode)) FailWithError(kCannotOpen, path, EISDIR);
    if (const char* wrong = NotASource(info)) Fail(kCannotOpen, path, wrong);
    LockForReading(fd.Get(), lock, path);
    return SystemFile(std::move(fd), path);
}

SystemFile SystemFile::OpenRegularForReading(const std::string& path, ReadLock lock) {
    UniqueDescriptor fd = RegularOrThrow(OpenRegularFile(path, O_RDONLY), kCannotOpen, path);
    LockForReading(fd.Get(), lock, path);
    return SystemFile(std::move(fd), path);
}

SystemFile SystemFile::CreateOrEmptyLocked(const std::string& path) {
    // Only a regular file can take a log: a device or a pipe is refused
    // before it is opened, as opening one can block or act. Nor is a
    // symbolic link at the end of the path followed: in a shared folder,
    // whoever planted it would choose which file a run overwrites.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) Fail(kCannotCreate, path, kSymbolicLink);
        if (const char* wrong = NotARegularFile(info)) Fail(kCannotCreate, path, wrong);
    }
    // O_NOFOLLOW: a link planted since the check fails the open instead.
    RegularFileOpening opening = OpenRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
    if (opening.failure == RegularFileOpening::Failure::Open) FailToCreate(path, opening.error);
    UniqueDescriptor fd = RegularOrThrow(std::move(opening), kCannotCreate, path);
    // Truncate only after the lock is ours, so a file that another program
    // holds is never emptied under it. A file that is empty already is left
    // alone: on ext4 emptying even an empty file makes its close write out
    // every byte written since, which for a big log costs the run a fifth of
    // a second at its end.
    LockOrThrow(fd.Get(), FileLockMode::Exclusive, kCannotCreate, path);
    if (::fstat(fd.Get(), &info) != 0) FailWithError(kCannotCreate, path, errno);
    if (info.st_size != 0 && ::ftruncate(fd.Get(), 0) != 0) FailWithError(kCannotCreate, path, errno);
    return SystemFile(std::move(fd), path);
}

SystemFile SystemFile::StandardOutput() {
    const std::string name = "standard output";
    UniqueDescriptor fd(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    if (fd.Get() < 0) FailWithError("Cannot write to", name, errno);
    return SystemFile(std::move(fd), name);
}

SystemFile::SystemFile(UniqueDescriptor fd, std::string path) : fd_(std::move(fd)), path_(std::move(path)) {
    struct stat info {};
    mayBlock_ = ::fstat(fd_.Get(), &info) != 0 || !S_ISREG(info.st_mode);
}

// An interrupted read or write is tried again, and one that would block
// waits for the pipe (and for a stop request) first.
bool SystemFile::RetryAfter(int error, short events) const {
    if (error == EINTR) {
        ThrowIfStopRequested();
        return true;
    }
    if (error != EAGAIN && error != EWOULDBLOCK) return false;
    WaitUntilReady(fd_.Get(), events);
    return true;
}

std::size_t SystemFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        // A regular file never keeps a read waiting: it is spared the wait.
        if (mayBlock_) WaitUntilReady(fd_.Get(), POLLIN);
        const ssize_t got = ::read(fd_.Get(), buffer, size);
        if (got >= 0) return static_cast<std::size_t>(got);
        const int error = errno;
        if (RetryAfter(error, POLLIN)) continue;
        // A read of a regular file can fail as a whole for a bad spot
        // anywhere in it: smaller reads then hand over the bytes before the
        // spot, and only a read of the spot itself reports the error.
        if (mayBlock_ || size == 1) FailWithError("Cannot read file", path_, error);
        size /= 2;
    }
}

void SystemFile::Rewind() {
    if (::lseek(fd_.Get(), 0, SEEK_SET) != 0) FailWithError("Cannot read file", path_, errno);
}

void SystemFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (mayBlock_) WaitUntilReady(fd_.Get(), POLLOUT);
        const ssize_t written = ::write(fd_.Get(), bytes.data(), bytes.size());
        if (written < 0) {
            if (RetryAfter(errno, POLLOUT)) continue;
            FailWithError("Cannot write to file", path_, errno);
        }
        if (written == 0) FailWithError("Cannot write to file", path_, EIO);
        // After a short write the rest is offered again until all is
        // written; a write the system cannot take reports why (typically a
        // full disk).
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SystemFile::RemoveIfStillNamed() noexcept {
    struct stat held {};
    struct stat named {};
    if (fd_.Get() < 0 || ::fstat(fd_.Get(), &held) != 0 || ::lstat(path_.c_str(), &named) != 0) return;
    if (SameFile(held, named)) ::unlink(path_.c_str());
}

void SystemFile::Close() {
    if (fd_.Get() < 0) return;
    if (::close(fd_.Release()) != 0) FailWithError("Cannot close file", path_, errno);
}

std::string ReadWholeFile(SystemFile file, std::size_t maxBytes, std::string_view tooLarge) {
    // The bytes are counted as they come, not taken from the file's size: a
    // file may grow while it is read, and a pipe has no size.
    constexpr std::size_t kBlock = 64 * 1024;
    std::string bytes;
    for (std::size_t got = kBlock; got > 0;) {
        const std::size_t done = bytes.size();
        bytes.resize(done + kBlock);
        got = file.Read(bytes.data() + done, kBlock);
        bytes.resize(done + got);
        if (bytes.size() > maxBytes) Fail("Cannot read file", file.Path(), tooLarge);
    }
    return bytes;
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return SameFile(first, second);
    }
    // A file that does not exist yet: the same place once links and dots
    // are resolved.
    std::error_code errorA;
    std::error_code errorB;
    const std::filesystem::path placeA = std::filesystem::weakly_canonical(a, errorA);
    const std::filesystem::path placeB = std::filesystem::weakly_canonical(b, errorB);
    return !errorA && !errorB && placeA == placeB;
}

bool IsStandardOutput(const std::string& path) {
    struct stat output {};
    struct stat named {};
    if (::fstat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode)) return false;
    return ::stat(path.c_str(), &named) == 0 && SameFile(output, named);
}

void RemoveFileIfPresent(const std::string& path) {
    // Only a file or a link goes: an output path that names a device or a
    // folder must never be removed.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) return;
    // A file's lock is taken first, so a file that another program (or
    // another run) holds is refused, not deleted under it. A file that
    // cannot even be opened cannot be held through this program's locks.
    UniqueDescriptor held;
    if (S_ISREG(info.st_mode)) {
        held.Reset(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    }
    if (held.Get() >= 0 && LockWithoutWaiting(held.Get(), FileLockMode::Exclusive) == EWOULDBLOCK) {
        Fail(kCannotCreate, path, kInUse);
    }
    ::unlink(path.c_str());
}

}  // namespace kestrane
