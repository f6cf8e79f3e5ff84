/*
 * Takes the lock first and reads through it; a read that throws drops this share of it again.
 */
#include "LookupFileLoad.h"

namespace kestrane::lookup {

LoadedLookupFile LoadLookupFile(FileLockRegistry& locks, const std::string& path, const ReaderLimits& limits) {
    LoadedLookupFile loaded;
    loaded.lock = locks.Acquire(path);
    loaded.tables = LoadTablesIsolated(loaded.lock->Get(), path, limits);
    return loaded;
}

}  // namespace kestrane::lookup
