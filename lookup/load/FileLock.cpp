#include "FileLock.h"

#include <fcntl.h>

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

}  // namespace

std::shared_ptr<FileLock> FileLockRegistry::Acquire(const std::string& path) {
    using Failure = RegularFileOpening::Failure;
    RegularFileOpening opening = OpenRegularFile(path, O_RDONLY);
    if (opening.failure == Failure::Open && opening.error == ENOENT)
        throw DatabaseError("Could not find the database file " + path + ".");
    if (opening.failure == Failure::NotRegular) CannotOpen(path, "it is not a file");
    if (opening.failure != Failure::None) CannotOpen(path, std::strerror(opening.error));
    const FileIdentity identity{opening.info.st_dev, opening.info.st_ino};

    const std::lock_guard<std::mutex> guard(mutex_);
    std::erase_if(locks_, [](const auto& entry) { return entry.second.expired(); });
    if (std::shared_ptr<FileLock> held = locks_[identity].lock()) return held;
    const int error = LockWithoutWaiting(opening.file.Get(), FileLockMode::Exclusive);
    if (error == EWOULDBLOCK) CannotOpen(path, "it is in use by another program");
    if (error != 0) CannotOpen(path, std::string("it cannot be locked: ") + std::strerror(error));
    auto lock = std::make_shared<FileLock>(std::move(opening.file));
    locks_[identity] = lock;
    return lock;
}

}  // namespace kestrane::lookup
