#pragma once

// The objects behind the engine layer's handles. Internal to the engine.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "DatabaseError.h"
#include "FileLock.h"
#include "IsolatedTableLoad.h"
#include "LoadedDatabase.h"
#include "QueryResult.h"
#include "StatementCache.h"

namespace kestrane::lookup {

struct EngineState {
    std::shared_ptr<FileLockRegistry> locks;
    ReaderLimits limits;
};

struct DatabaseState {
    std::shared_ptr<const LoadedDatabase> data;
    std::shared_ptr<FileLock> lock;  // empty for a database held only in memory
    StatementCache statements;
    bool open = true;
};

struct RecordsetState {
    std::shared_ptr<DatabaseState> database;  // keeps the loaded tables alive
    QueryResult result;
    std::size_t current = 0;  // == result.Count() when there is no current row
    bool noMatch = false;
};

[[noreturn]] inline void ThrowEmptyReference(std::string_view operation, std::string_view object) {
    throw DatabaseError(std::string(operation) + " was called on an empty " + std::string(object) + " reference.");
}

inline void ThrowIfClosed(const DatabaseState& database, std::string_view operation) {
    if (!database.open)
        throw DatabaseError(std::string(operation) + " was called after its database was closed.");
}

}  // namespace kestrane::lookup
