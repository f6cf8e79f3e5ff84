#include "SystemFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ConversionError.h"
#include "DescriptorWait.h"
#include "StopRequest.h"

namespace kestrane {
namespace {

[[noreturn]] void ThrowSystemError(std::string_view action, const std::string& path, int error) {
    std::string message(action);
    message.append(" \"").append(path).append("\": ").append(std::strerror(error));
    throw ConversionError(message);
}

[[noreturn]] void ThrowWrongKind(std::string_view action, const std::string& path, std::string_view what) {
    std::string message(action);
    message.append(" \"").append(path).append("\": ").append(what);
    throw ConversionError(message);
}

[[noreturn]] void ThrowInUse(std::string_view action, const std::string& path) {
    ThrowWrongKind(action, path, "it is in use by another program");
}

class ClosingDescriptor {
public:
    explicit ClosingDescriptor(int fd) : fd_(fd) {}
    ~ClosingDescriptor() { ::close(fd_); }
    ClosingDescriptor(const ClosingDescriptor&) = delete;
    ClosingDescriptor& operator=(const ClosingDescriptor&) = delete;

private:
    int fd_;
};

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

// What stands where a file is to be created or emptied, for a message;
// nullptr for a regular file.
const char* NotCreatable(const struct stat& info) {
    return S_ISLNK(info.st_mode) ? kSymbolicLink : NotARegularFile(info);
}

// An open refused by O_NOFOLLOW says "too many levels of symbolic links";
// the user is told what stands there.
[[noreturn]] void ThrowCreateFailure(const std::string& path, int error) {
    struct stat info {};
    if (error == ELOOP && ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        ThrowWrongKind("Cannot create file", path, kSymbolicLink);
    }
    ThrowSystemError("Cannot create file", path, error);
}

// A source may be a regular file or a pipe; a device such as /dev/zero
// never ends, and a folder or a socket holds no log.
const char* NotASource(const struct stat& info) {
    return S_ISFIFO(info.st_mode) ? nullptr : NotARegularFile(info);
}

void SetBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

SystemFile SystemFile::OpenForReading(const std::string& path, ReadLock lock) {
    // A device is refused before it is opened: opening one can block or act.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        if (const char* wrong = NotASource(info)) ThrowWrongKind("Cannot open file", path, wrong);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) ThrowSystemError("Cannot open file", path, errno);
    SystemFile file(fd, path);
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) ThrowSystemError("Cannot open file", path, EISDIR);
    if (const char* wrong = NotASource(info)) ThrowWrongKind("Cannot open file", path, wrong);
    if (lock == ReadLock::Shared) file.LockOrThrow(LOCK_SH, "Cannot open file");
    if (lock == ReadLock::Exclusive) file.LockOrThrow(LOCK_EX, "Cannot open file");
    return file;
}

SystemFile SystemFile::OpenRegularForReading(const std::string& path, ReadLock lock) {
    // Not blocking: the open of a pipe without a writer would wait forever,
    // before the check below could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) ThrowSystemError("Cannot open file", path, errno);
    SystemFile file(fd, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0) ThrowSystemError("Cannot open file", path, errno);
    if (const char* wrong = NotARegularFile(info)) ThrowWrongKind("Cannot open file", path, wrong);
    SetBlocking(fd);
    if (lock == ReadLock::Shared) file.LockOrThrow(LOCK_SH, "Cannot open file");
    if (lock == ReadLock::Exclusive) file.LockOrThrow(LOCK_EX, "Cannot open file");
    return file;
}

SystemFile SystemFile::CreateExclusive(const std::string& path) {
    // Only a regular file can take a log: a device or a pipe is refused
    // before it is opened, as opening one can block or act. Nor is a
    // symbolic link at the end of the path followed: in a shared folder,
    // whoever planted it would choose which file a run overwrites.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0) {
        if (const char* wrong = NotCreatable(info)) ThrowWrongKind("Cannot create file", path, wrong);
    }
    // O_NOFOLLOW: a link planted since the check fails the open instead.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    if (fd < 0) ThrowCreateFailure(path, errno);
    SystemFile file(fd, path);
    if (::fstat(fd, &info) != 0) ThrowSystemError("Cannot create file", path, errno);
    if (const char* wrong = NotARegularFile(info)) ThrowWrongKind("Cannot create file", path, wrong);
    SetBlocking(fd);
    // Truncate only after the lock is ours, so a file that another program
    // holds is never emptied under it. A file that is empty already is left
    // alone: on ext4 emptying even an empty file makes its close write out
    // every byte written since, which for a big log costs the run a fifth of
    // a second at its end.
    file.LockOrThrow(LOCK_EX, "Cannot create file");
    if (::fstat(fd, &info) != 0) ThrowSystemError("Cannot create file", path, errno);
    if (info.st_size != 0 && ::ftruncate(fd, 0) != 0) ThrowSystemError("Cannot create file", path, errno);
    return file;
}

SystemFile SystemFile::StandardOutput() {
    const std::string name = "standard output";
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) ThrowSystemError("Cannot write to", name, errno);
    return SystemFile(fd, name);
}

void SystemFile::LockOrThrow(int operation, std::string_view action) {
    if (::flock(fd_, operation | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EWOULDBLOCK) ThrowInUse(action, path_);
    ThrowSystemError(action, path_, error);
}

SystemFile::SystemFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    struct stat info {};
    mayBlock_ = ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode);
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), mayBlock_(other.mayBlock_) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        mayBlock_ = other.mayBlock_;
    }
    return *this;
}

SystemFile::~SystemFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::int64_t SystemFile::Size() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) ThrowSystemError("Cannot read the size of file", path_, errno);
    return info.st_size;
}

// A regular file never keeps a read or write waiting, and spares the
// system calls of the wait.
void SystemFile::WaitIfItMayBlock(short events) const {
    if (mayBlock_) WaitUntilReady(fd_, events);
}

// An interrupted read or write is tried again, and one that would block
// waits for the pipe (and for a stop request) first.
bool SystemFile::RetryAfter(int error, short events) const {
    if (error == EINTR) {
        ThrowIfStopRequested();
        return true;
    }
    if (error != EAGAIN && error != EWOULDBLOCK) return false;
    WaitUntilReady(fd_, events);
    return true;
}

std::size_t SystemFile::Read(char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        WaitIfItMayBlock(POLLIN);
        const ssize_t got = ::read(fd_, buffer + done, size - done);
        if (got == 0) break;
        if (got < 0) {
            if (RetryAfter(errno, POLLIN)) continue;
            ThrowSystemError("Cannot read file", path_, errno);
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void SystemFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        WaitIfItMayBlock(POLLOUT);
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (RetryAfter(errno, POLLOUT)) continue;
            ThrowSystemError("Cannot write to file", path_, errno);
        }
        if (written == 0) ThrowSystemError("Cannot write to file", path_, EIO);
        // After a short write the rest is offered again until all is
        // written; a write the system cannot take reports why (typically a
        // full disk).
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void SystemFile::RemoveIfStillNamed() noexcept {
    struct stat held {};
    struct stat named {};
    if (fd_ < 0 || ::fstat(fd_, &held) != 0 || ::lstat(path_.c_str(), &named) != 0) return;
    if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) ::unlink(path_.c_str());
}

void SystemFile::Close() {
    if (fd_ < 0) return;
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) ThrowSystemError("Cannot close file", path_, errno);
}

bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0) {
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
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
    return ::stat(path.c_str(), &named) == 0 && output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}

void RemoveFileIfPresent(const std::string& path) {
    // Only a file or a link goes: an output path that names a device or a
    // folder must never be removed.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    if (S_ISLNK(info.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    if (!S_ISREG(info.st_mode)) return;
    // The file's lock is taken first, so a file that another program (or
    // another run) holds is refused, not deleted under it. A file that
    // cannot even be opened cannot be held through this program's locks.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        ::unlink(path.c_str());
        return;
    }
    const ClosingDescriptor held(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ThrowInUse("Cannot create file", path);
    ::unlink(path.c_str());
}

}  // namespace kestrane
