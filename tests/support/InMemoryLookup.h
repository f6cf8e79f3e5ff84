#pragma once

// Lookup tables built in memory from the same table descriptions that the
// written fixtures use, so that the resolver is tested without a file or
// the reader process. Cells become what the reader makes of them: text as
// it stands, a number as its decimal text, NULL as no value.

#include <deque>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "JetWriter.h"
#include "LookupTables.h"
#include "TableData.h"

namespace kestrane::testing {

// Numbers become text as the reader makes them; texts holds that text,
// since a cell only views its text.
inline lookup::Cell LoadedCell(const jet::Cell& cell, std::deque<std::string>& texts) {
    return std::visit(
        [&texts](const auto& value) -> lookup::Cell {
            using Value = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::monostate>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<Value, std::string>) {
                return value;
            } else {
                return texts.emplace_back(std::to_string(value));
            }
        },
        cell);
}

inline lookup::TableData LoadedTable(const jet::Table& table, std::deque<std::string>& texts) {
    lookup::TableData loaded{table.name, {}, {}};
    for (const jet::Column& column : table.columns) loaded.columns.emplace_back(column.name);
    for (const jet::Row& row : table.rows)
        for (const jet::Cell& cell : row) loaded.cells.push_back(LoadedCell(cell, texts));
    return loaded;
}

// Throws as opening a database of these tables would.
inline lookup::LookupTables InMemoryTables(const std::vector<jet::Table>& tables) {
    std::deque<std::string> texts;
    std::vector<lookup::TableData> loaded;
    for (const jet::Table& table : tables) loaded.push_back(LoadedTable(table, texts));
    return lookup::LookupTables::FromLoaded(loaded);
}

}  // namespace kestrane::testing
