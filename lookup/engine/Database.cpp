/*
 * Implements a database handle over state that its copies share. Apart from Close, which needs
 * only a handle that isn't empty, the member operations also require the database to be open
 * before they use its tables. A query is prepared through the shared statement cache, run at once,
 * and its result handed to a recordset that keeps the same state alive.
 */
#include "Database.h"

#include "HandleState.h"
#include "LoadedDatabase.h"
#include "Statement.h"

namespace kestrane::lookup {

Database Database::InMemory(std::vector<TableData> tables) {
    auto state = std::make_shared<DatabaseState>();
    state->data = std::make_shared<const LoadedDatabase>(std::move(tables));
    return Database(std::move(state));
}

Recordset Database::OpenRecordSet(std::string_view statement) const {
    if (!state_) ThrowEmptyReference("OpenRecordSet", "database");
    ThrowIfClosed(*state_, "OpenRecordSet");
    const PreparedStatement prepared = state_->statements.Prepare(statement, *state_->data);
    QueryResult result = QueryResult::Run(prepared.plan, prepared.statement);
    // The position starts at 0, which for an empty result equals Count() and so already means "no
    // current row".
    return Recordset(std::make_shared<RecordsetState>(RecordsetState{state_, std::move(result)}));
}

std::size_t Database::LongestText(std::string_view table, std::string_view field) const {
    if (!state_) ThrowEmptyReference("LongestText", "database");
    ThrowIfClosed(*state_, "LongestText");
    const LoadedTable& loaded = state_->data->TableNamed(table);
    return loaded.IndexOf(loaded.ColumnNamed(field)).LongestKey();
}

std::size_t Database::LongestKnownPrefix(std::string_view table, std::string_view field,
                                         std::string_view text) const {
    if (!state_) ThrowEmptyReference("LongestKnownPrefix", "database");
    ThrowIfClosed(*state_, "LongestKnownPrefix");
    const LoadedTable& loaded = state_->data->TableNamed(table);
    return loaded.IndexOf(loaded.ColumnNamed(field)).LongestPrefixOf(text);
}

bool Database::HasTable(std::string_view name) const {
    if (!state_) ThrowEmptyReference("HasTable", "database");
    ThrowIfClosed(*state_, "HasTable");
    return state_->data->HasTable(name);
}

void Database::Close() const {
    if (!state_) ThrowEmptyReference("Close", "database");
    // The flag lives in the shared state, so closing through one copy closes the database for
    // every copy and recordset. The file itself is unlocked once no other database shares the same
    // FileLock.
    state_->open = false;
    state_->lock.reset();
}

}  // namespace kestrane::lookup
