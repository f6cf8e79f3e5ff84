/*
 * Holds tables in memory and finds tables and columns by name with a linear scan from the front.
 * Callers go from a table to a column position to that column's index; only the index step changes
 * anything after construction, as it fills a slot on first demand.
 */
#include "LoadedDatabase.h"

#include <string>

#include "AsciiCase.h"
#include "DatabaseError.h"

namespace kestrane::lookup {

LoadedTable::LoadedTable(TableData data)
    : data_(std::move(data)), indexes_(std::make_unique<IndexSlot[]>(data_.columns.size())) {}

std::size_t LoadedTable::ColumnNamed(std::string_view name) const {
    for (std::size_t i = 0; i < data_.columns.size(); ++i)
        if (EqualIgnoringAsciiCase(data_.columns[i].name, name)) return i;
    throw DatabaseError("Table " + data_.name + " has no field named " + std::string(name) + ".");
}

const ColumnIndex& LoadedTable::IndexOf(std::size_t column) const {
    IndexSlot& slot = indexes_[column];
    // If the build throws, the flag stays unset and the next call tries again; threads arriving
    // during a build wait for it.
    std::call_once(slot.built, [&] { slot.index = std::make_unique<ColumnIndex>(data_, column); });
    return *slot.index;
}

LoadedDatabase::LoadedDatabase(std::vector<TableData> tables) {
    tables_.reserve(tables.size());
    // A LoadedTable can be neither copied nor moved, so the vector holds pointers.
    for (TableData& table : tables) tables_.push_back(std::make_unique<LoadedTable>(std::move(table)));
}

const LoadedTable& LoadedDatabase::TableNamed(std::string_view name) const {
    for (const auto& table : tables_)
        if (EqualIgnoringAsciiCase(table->Data().name, name)) return *table;
    throw DatabaseError("The database has no table named " + std::string(name) + ".");
}

bool LoadedDatabase::HasTable(std::string_view name) const {
    for (const auto& table : tables_)
        if (EqualIgnoringAsciiCase(table->Data().name, name)) return true;
    return false;
}

}  // namespace kestrane::lookup
