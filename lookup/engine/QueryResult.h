#pragma once

#include "LoadedDatabase.h"
#include "Statement.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrane::lookup {

// The rows that a statement selects, in the statement's order. A statement
// without condition and order selects the whole table in table order, kept
// without a list of row numbers.
class QueryResult {
public:
    static QueryResult Run(const LoadedDatabase& database, const SelectStatement& statement);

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
