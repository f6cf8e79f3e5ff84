#include "SystemFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "ConversionError.h"

namespace kestrane {
namespace {

[[noreturn]] void ThrowSystemError(std::string_view action, const std::string& path, int error) {
    std::string message(action);
    message.append(" \"").append(path).append("\": ").append(std::strerror(error));
    throw ConversionError(message);
}

}  // namespace

SystemFile SystemFile::OpenForReading(const std::string& path, ReadLock lock) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) ThrowSystemError("Cannot open file", path, errno);
    SystemFile file(fd, path);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) ThrowSystemError("Cannot open file", path, EISDIR);
    if (lock == ReadLock::Shared) file.LockOrThrow(LOCK_SH, "Cannot open file");
    if (lock == ReadLock::Exclusive) file.LockOrThrow(LOCK_EX, "Cannot open file");
    return file;
}

SystemFile SystemFile::CreateExclusive(const std::string& path) {
    // Truncate only after the lock is ours, so a file that another program
    // holds is never emptied under it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) ThrowSystemError("Cannot create file", path, errno);
    SystemFile file(fd, path);
    file.LockOrThrow(LOCK_EX, "Cannot create file");
    if (::ftruncate(fd, 0) != 0) ThrowSystemError("Cannot create file", path, errno);
    return file;
}

void SystemFile::LockOrThrow(int operation, std::string_view action) {
    if (::flock(fd_, operation | LOCK_NB) == 0) return;
    const int error = errno;
    if (error == EWOULDBLOCK) {
        std::string message(action);
        message.append(" \"").append(path_).append("\": it is in use by another program");
        throw ConversionError(message);
    }
    ThrowSystemError(action, path_, error);
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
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

std::size_t SystemFile::Read(char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd_, buffer + done, size - done);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("Cannot read file", path_, errno);
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void SystemFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowSystemError("Cannot write to file", path_, errno);
        }
        if (written == 0) ThrowSystemError("Cannot write to file", path_, EIO);
        // A short write is retried once with the rest; the system then
        // reports why it could not take it (typically a full disk).
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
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

void RemoveFileIfPresent(const std::string& path) {
    // Only a file or a link goes: an output path that names a device or a
    // folder must never be removed.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return;
    if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) ::unlink(path.c_str());
}

}  // namespace kestrane
