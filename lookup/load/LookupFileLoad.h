#pragma once

#include <memory>
#include <string>
#include <vector>

#include "FileLock.h"
#include "IsolatedTableLoad.h"
#include "TableData.h"

namespace kestrane::lookup {

// A lookup database file read into memory, and the lock that keeps other
// programs out of it for as long as it is held.
struct LoadedLookupFile {
    std::shared_ptr<FileLock> lock;
    std::vector<TableData> tables;
};

// Locks the file at path for exclusive use (sharing a lock that locks
// already holds on it) and reads its tables in the reader process. Throws
// DatabaseError with a readable message when the file is missing, locked by
// another program, damaged or not a database.
LoadedLookupFile LoadLookupFile(FileLockRegistry& locks, const std::string& path, const ReaderLimits& limits = {});

}  // namespace kestrane::lookup
