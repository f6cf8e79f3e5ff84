#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "ColumnIndex.h"
#include "TableData.h"

namespace kestrane::lookup {

// One table held in memory, with an index on each column that is compared,
// built the first time the column is compared and kept from then on.
class LoadedTable {
public:
    explicit LoadedTable(TableData data);
    LoadedTable(const LoadedTable&) = delete;
    LoadedTable& operator=(const LoadedTable&) = delete;

    const TableData& Data() const { return data_; }
    std::size_t RowCount() const { return data_.RowCount(); }
    // The first column of that name, ignoring letter case; throws
    // DatabaseError when the table has none.
    std::size_t ColumnNamed(std::string_view name) const;
    // Safe to call from several threads.
    const ColumnIndex& IndexOf(std::size_t column) const;

private:
    struct IndexSlot {
        std::once_flag built;
        std::unique_ptr<ColumnIndex> index;
    };

    TableData data_;
    std::unique_ptr<IndexSlot[]> indexes_;
};

// The tables of one database file, read once and never changed afterwards.
class LoadedDatabase {
public:
    explicit LoadedDatabase(std::vector<TableData> tables);

    // The first table of that name, ignoring letter case; throws
    // DatabaseError when there is none.
    const LoadedTable& TableNamed(std::string_view name) const;
    // Whether a table of that name exists, ignoring letter case.
    bool HasTable(std::string_view name) const;

private:
    std::vector<std::unique_ptr<LoadedTable>> tables_;
};

}  // namespace kestrane::lookup
