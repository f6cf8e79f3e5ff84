/*
 * Opens and locks database files, and lets one registry share a live lock between several opens.
 * Files are matched by device and inode, not by path, so two names for one file lead to the same
 * lock. The registry keeps weak references only, so a lock ends with its last user.
 */
#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "DatabaseError.h"
#include "UniqueDescriptor.h"

namespace kestrane::lookup {
namespace {

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw DatabaseError("Cannot open the database file " + path + ": " + reason + ".");
}

int OpenForReading(const std::string& path) {
    int fd;
    do {
        // Not blocking: the open of a pipe without a writer would wait
        // forever, before the check for a regular file could refuse it.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) throw DatabaseError("Could not find the database file " + path + ".");
        CannotOpen(path, std::strerror(errno));
    }
    return fd;
}

void LockOrThrow(int fd, LockMode mode, const std::string& path) {
    int result;
    do {
        // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
        // program.
        result = ::flock(fd, (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return;
    if (errno == EWOULDBLOCK) CannotOpen(path, "it is in use by another program");
    CannotOpen(path, std::string("it cannot be locked: ") + std::strerror(errno));
}

}  // namespace

std::shared_ptr<FileLock> FileLockRegistry::Acquire(const std::string& path, LockMode mode) {
    UniqueDescriptor file(OpenForReading(path));
    struct stat info {};
    // The checks use the open descriptor rather than the path, so they describe the very file that
    // will be locked.
    if (::fstat(file.Get(), &info) != 0) CannotOpen(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) CannotOpen(path, "it is not a file");
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) CannotOpen(path, std::strerror(errno));
    const FileIdentity identity{info.st_dev, info.st_ino};

    // Held across the search, the flock and the store, so that two threads opening one file cannot
    // both miss the entry and then collide.
    const std::lock_guard<std::mutex> guard(mutex_);
    std::erase_if(locks_, [](const auto& entry) { return entry.second.expired(); });
    // flock treats a second open of the same file as a rival even within one process, hence the
    // sharing. An exclusive lock also serves a shared request, but a shared lock is never
    // upgraded. When nothing is found, the empty entry made by this lookup counts as expired and
    // is swept by a later call if locking fails.
    if (std::shared_ptr<FileLock> held = locks_[identity].lock()) {
        if (mode == LockMode::Exclusive && !held->Exclusive()) CannotOpen(path, "it is already open for shared use");
        return held;
    }
    LockOrThrow(file.Get(), mode, path);
    auto lock = std::make_shared<FileLock>(std::move(file), mode);
    locks_[identity] = lock;
    return lock;
}

}  // namespace kestrane::lookup
