#pragma once

#include <memory>
#include <string>

#include "UniqueDescriptor.h"

namespace kestrane::lookup {

// An open database file with an exclusive advisory lock (flock) on it: no
// other program can open the file while the lock is held. Closing the
// descriptor releases the lock.
using FileLock = UniqueDescriptor;

// Opens the file at path and locks it. When held, a lock this program
// already holds, is on that very file (the same device and inode), held is
// returned instead: the lookup connection opens its database anew each
// time a log is chosen, while it still holds the previous lock, and must
// not collide with itself. Throws DatabaseError with a readable message
// when the file is missing, unreadable, not a plain file, or locked by
// another program.
std::shared_ptr<const FileLock> LockFile(const std::string& path, std::shared_ptr<const FileLock> held = nullptr);

}  // namespace kestrane::lookup
