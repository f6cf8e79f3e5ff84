#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "UniqueDescriptor.h"

namespace kestrane {

// What became of opening a path that must name a regular file. Each caller
// words its own message from it.
struct RegularFileOpening {
    // Open: the open, or a look at what it opened, failed; every caller
    // reports the system's reason for either alike.
    enum class Failure { None, Open, NotRegular };

    UniqueDescriptor file;  // open, blocking and a regular file when failure is None
    Failure failure = Failure::None;
    int error = 0;         // the system's reason for Open
    struct stat info {};   // what was opened: says what a NotRegular is
};

// Opens path with flags (plus O_CLOEXEC and O_NOCTTY) and mode, checks that
// it is a regular file, and only then lets reads and writes wait again. The
// open itself does not wait: opening a pipe that has no writer would wait
// forever, before the check could refuse it.
RegularFileOpening OpenRegularFile(const std::string& path, int flags, mode_t mode = 0);

enum class FileLockMode { Shared, Exclusive };

// Takes an advisory lock (flock) on fd, failing at once instead of waiting
// for another program to let go. Returns 0, or the system's reason:
// EWOULDBLOCK when another open of the file holds a lock that excludes it.
int LockWithoutWaiting(int fd, FileLockMode mode);

}  // namespace kestrane
