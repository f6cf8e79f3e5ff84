/*
 * Opens files without being held up by a pipe, and takes file locks without waiting.
 * OpenRegularFile sends each failure through Failed, so a caller gets either a usable descriptor
 * or a reason with no descriptor.
 */
#include "RegularFileOpening.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <utility>

namespace kestrane {
namespace {

RegularFileOpening Failed(RegularFileOpening opening, RegularFileOpening::Failure failure, int error) {
    // The caller read errno before this close, which could change it.
    opening.file.Reset();
    opening.failure = failure;
    opening.error = error;
    return opening;
}

bool SetBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    // Clears this one flag and keeps the others, such as O_APPEND.
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

RegularFileOpening OpenRegularFile(const std::string& path, int flags, mode_t mode) {
    using Failure = RegularFileOpening::Failure;
    RegularFileOpening opening;
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failed(std::move(opening), Failure::Open, errno);
    // Owned from here on, so every later return path closes it on failure.
    opening.file.Reset(fd);
    // Asks about the descriptor, not the path, which may name another file by now.
    if (::fstat(fd, &opening.info) != 0) return Failed(std::move(opening), Failure::Open, errno);
    if (!S_ISREG(opening.info.st_mode)) return Failed(std::move(opening), Failure::NotRegular, 0);
    if (!SetBlocking(fd)) return Failed(std::move(opening), Failure::Open, errno);
    return opening;
}

int LockWithoutWaiting(int fd, FileLockMode mode) {
    const int operation = (mode == FileLockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int result;
    do {
        result = ::flock(fd, operation);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

}  // namespace kestrane
