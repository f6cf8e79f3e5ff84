#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "Recordset.h"
#include "TableData.h"

namespace kestrane::lookup {

struct DatabaseState;

// An open database: its tables, read once when it was opened, and the lock
// on its file. A reference: copies share the database. A
// default-constructed Database is empty and every operation on it throws
// DatabaseError.
class Database {
public:
    Database() = default;

    // A database whose tables are given rather than read from a file; for
    // tests and measurements of the query engine.
    static Database InMemory(std::vector<TableData> tables);

    // Runs a statement (see Statement.h) and returns its result. Throws
    // DatabaseError when the statement is malformed, names an unknown table
    // or field, or the database has been closed.
    Recordset OpenRecordSet(std::string_view statement) const;

    // Whether the database holds a table of that name, ignoring letter
    // case: lets a caller use a table that older files lack. Throws
    // DatabaseError on an empty reference or a closed database.
    bool HasTable(std::string_view name) const;

    // Closes the database and releases the lock on its file. Its results
    // can no longer be used. Closing a closed database does nothing.
    void Close() const;

    // The length of the longest text in a field of a table: no longer text
    // can equal one of its values, so a search may start there. Throws as
    // OpenRecordSet does for an unknown table or field.
    std::size_t LongestText(std::string_view table, std::string_view field) const;

    // The length of the longest leading part of text that a query
    // `field = "part"` on the table would find rows for; 0 when no
    // non-empty part would. A search for the longest known prefix then
    // needs one query rather than one per length. Throws as LongestText.
    std::size_t LongestKnownPrefix(std::string_view table, std::string_view field, std::string_view text) const;

    bool IsEmpty() const { return !state_; }

private:
    friend class DbEngine;
    explicit Database(std::shared_ptr<DatabaseState> state) : state_(std::move(state)) {}

    std::shared_ptr<DatabaseState> state_;
};

}  // namespace kestrane::lookup
