#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "LoadedDatabase.h"
#include "Statement.h"

namespace kestrane::lookup {

// What a statement's names refer to in one database, looked up once so that
// a statement run again and again (the resolver's probes) skips the search
// by name and the index's first-use guard.
struct QueryPlan {
    const LoadedTable* table = nullptr;
    const ColumnIndex* filterIndex = nullptr;  // null without a filter
    // Empty when an ordering name is unknown: that error is raised only
    // when rows are actually sorted, as a plain run raises it.
    std::optional<std::vector<std::size_t>> orderColumns;

    // Throws DatabaseError for an unknown table or filter field.
    static QueryPlan Resolve(const LoadedDatabase& database, const SelectStatement& statement);
};

// The rows that a statement selects, in the statement's order. A statement
// without condition and order selects the whole table in table order, kept
// without a list of row numbers.
class QueryResult {
public:
    static QueryResult Run(const LoadedDatabase& database, const SelectStatement& statement);
    // The same, with the names already resolved; plan must come from
    // statement (or one that differs only in the filter's value).
    static QueryResult Run(const QueryPlan& plan, const SelectStatement& statement);

    const LoadedTable& Table() const { return *table_; }
    std::size_t Count() const { return wholeTable_ ? table_->RowCount() : rows_.size(); }
    // The table row at a position of the result; position < Count().
    std::uint32_t RowAt(std::size_t position) const {
        return wholeTable_ ? static_cast<std::uint32_t>(position) : rows_[position];
    }
    // The first position whose row meets the comparison, if any.
    std::optional<std::size_t> FindFirst(const Comparison& comparison) const;

private:
    QueryResult(const LoadedTable& table, std::vector<std::uint32_t> rows, bool wholeTable)
        : table_(&table), rows_(std::move(rows)), wholeTable_(wholeTable) {}

    const LoadedTable* table_;
    std::vector<std::uint32_t> rows_;
    bool wholeTable_;
};

}  // namespace kestrane::lookup
