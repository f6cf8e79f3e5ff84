#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Database.h"
#include "FileLock.h"

namespace kestrane::lookup {

struct EngineState;

// What the caller asks for; the engine never writes either way.
enum class Access { ReadWrite, ReadOnly };

// The database engine: opens lookup database files (Jet 3 and Jet 4). A
// reference: copies share the engine. A default-constructed DbEngine is
// empty and every operation on it throws DatabaseError.
class DbEngine {
public:
    DbEngine() = default;

    // A new engine. Engines that share a lock registry may open the same
    // file more than once, also exclusively; give every engine of a program
    // the same registry. With nullptr the engine has a registry of its own
    // and meets other engines as it would meet other programs.
    static DbEngine Create(std::shared_ptr<FileLockRegistry> locks);

    // Opens the database file at path and reads its tables into memory.
    // LockMode::Exclusive: no other program may open the file while it is
    // open here (an advisory lock; a file locked by another program fails to
    // open). access: accepted either way.
    // connect: empty or ";pwd=" (no password); anything else is rejected.
    // Throws DatabaseError with a readable message when the file is
    // missing, locked, damaged or not a database.
    Database OpenDatabase(const std::string& path, LockMode mode, Access access, std::string_view connect) const;

    bool IsEmpty() const { return !state_; }

private:
    explicit DbEngine(std::shared_ptr<EngineState> state) : state_(std::move(state)) {}

    std::shared_ptr<EngineState> state_;
};

}  // namespace kestrane::lookup
