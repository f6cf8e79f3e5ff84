#include "FileLock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "DatabaseError.h"
#include "RegularFileOpening.h"

namespace kestrane::lookup {
namespace {

[[noreturn]] void CannotOpen(const std::string& path, const std::string& reason) {
    throw DatabaseError("Cannot open the database file " + path + ": " + reason + ".");
}

bool IsFile(const FileLock& lock, const struct stat& file) {
    struct stat locked {};
    return ::fstat(lock.Get(), &locked) == 0 && locked.st_dev == file.st_dev && locked.st_ino == file.st_ino;
}

}  // namespace

std::shared_ptr<const FileLock> LockFile(const std::string& path, std::shared_ptr<const FileLock> held) {
    using Failure = RegularFileOpening::Failure;
    RegularFileOpening opening = OpenRegularFile(path, O_RDONLY);
    if (opening.failure == Failure::Open && opening.error == ENOENT)
        throw DatabaseError("Could not find the database file " + path + ".");
    if (opening.failure == Failure::NotRegular) CannotOpen(path, "it is not a file");
    if (opening.failure != Failure::None) CannotOpen(path, std::strerror(opening.error));
    if (held && IsFile(*held, opening.info)) return held;
    const int error = LockWithoutWaiting(opening.file.Get(), FileLockMode::Exclusive);
    if (error == EWOULDBLOCK) CannotOpen(path, "it is in use by another program");
    if (error != 0) CannotOpen(path, std::string("it cannot be locked: ") + std::strerror(error));
    return std::make_shared<const FileLock>(std::move(opening.file));
}

}  // namespace kestrane::lookup
