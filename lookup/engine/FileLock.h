#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "UniqueDescriptor.h"

namespace kestrane::lookup {

// Exclusive: no other program can open the file while the lock is held.
enum class LockMode { Shared, Exclusive };

// An open database file with an advisory lock (flock) on it. The lock goes
// with the descriptor when the object is destroyed.
class FileLock {
public:
    FileLock(UniqueDescriptor fd, LockMode mode) : fd_(std::move(fd)), mode_(mode) {}

    int Descriptor() const { return fd_.Get(); }
    bool Exclusive() const { return mode_ == LockMode::Exclusive; }

private:
    UniqueDescriptor fd_;  // closing the last descriptor releases the lock
    LockMode mode_;
};

// The locks that one program holds. A program that opens a file it has
// already locked shares the lock it holds instead of fighting itself: the
// lookup connection opens its database anew each time a log is chosen,
// while the previous database may still be referenced.
class FileLockRegistry {
public:
    // Opens the file at path and locks it, or shares this registry's live
    // lock on the same file. Throws DatabaseError with a readable message
    // when the file is missing, unreadable, not a plain file, or locked by
    // another program.
    std::shared_ptr<FileLock> Acquire(const std::string& path, LockMode mode);

private:
    using FileIdentity = std::pair<unsigned long long, unsigned long long>;  // device, inode

    std::mutex mutex_;
    std::map<FileIdentity, std::weak_ptr<FileLock>> locks_;
};

}  // namespace kestrane::lookup
