#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>  // std::pair

#include "UniqueDescriptor.h"

namespace kestrane::lookup {

// An open database file with an exclusive advisory lock (flock) on it: no
// other program can open the file while the lock is held. Closing the
// descriptor releases the lock.
using FileLock = UniqueDescriptor;

// The locks that one program holds. A program that opens a file it has
// already locked shares the lock it holds instead of fighting itself: the
// lookup connection opens its database anew each time a log is chosen,
// while it still holds the previous one.
class FileLockRegistry {
public:
    // Opens the file at path and locks it, or shares this registry's live
    // lock on the same file. Throws DatabaseError with a readable message
    // when the file is missing, unreadable, not a plain file, or locked by
    // another program.
    std::shared_ptr<FileLock> Acquire(const std::string& path);

private:
    using FileIdentity = std::pair<unsigned long long, unsigned long long>;  // device, inode

    std::mutex mutex_;
    std::map<FileIdentity, std::weak_ptr<FileLock>> locks_;
};

}  // namespace kestrane::lookup
