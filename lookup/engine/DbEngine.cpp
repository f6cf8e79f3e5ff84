/*
 * Opens a database in a fixed order: check the connect options, lock the file, read its tables
 * through the locked descriptor, and wrap both in a new shared state.
 */
#include "DbEngine.h"

#include "AsciiCase.h"
#include "HandleState.h"

namespace kestrane::lookup {
namespace {

// The only connect options the engine can honour: none, or an empty password.
void CheckConnect(std::string_view connect) {
    if (connect.empty() || EqualIgnoringAsciiCase(connect, ";pwd=")) return;
    throw DatabaseError("The connect options \"" + std::string(connect) +
                        "\" are not supported: only an empty password (\";pwd=\") is.");
}

}  // namespace

DbEngine DbEngine::Create(std::shared_ptr<FileLockRegistry> locks) {
    auto state = std::make_shared<EngineState>();
    state->locks = locks ? std::move(locks) : std::make_shared<FileLockRegistry>();
    return DbEngine(std::move(state));
}

Database DbEngine::OpenDatabase(const std::string& path, LockMode mode, Access /*access*/,
                                std::string_view connect) const {
    if (!state_) ThrowEmptyReference("OpenDatabase", "engine");
    CheckConnect(connect);
    auto database = std::make_shared<DatabaseState>();
    // The load needs the descriptor that the lock holds, so the lock comes first. If the load
    // throws, the unfinished state is destroyed and gives up its share of the lock, so a failed
    // open leaves the file locked only if another database still holds it.
    database->lock = state_->locks->Acquire(path, mode);
    database->data = std::make_shared<const LoadedDatabase>(
        LoadTablesIsolated(database->lock->Descriptor(), path, state_->limits));
    return Database(std::move(database));
}

}  // namespace kestrane::lookup
