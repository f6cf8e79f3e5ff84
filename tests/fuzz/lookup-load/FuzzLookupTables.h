#pragma once

#include <vector>

#include "DatabaseError.h"
#include "LookupTables.h"
#include "TableData.h"

// Builds the lookup tables from whatever was loaded and asks them what the
// resolver asks, with every text of every cell as the question. A table or
// column that is missing is a DatabaseError; nothing else may go wrong.
inline void QueryLookupTables(const std::vector<kestrane::lookup::TableData>& loaded) {
    using namespace kestrane::lookup;
    try {
        const LookupTables tables = LookupTables::FromLoaded(loaded);
        for (const TableData& table : loaded) {
            for (const Cell& cell : table.cells) {
                if (!cell) continue;
                tables.AliasRows(*cell);
                tables.ExactRows(*cell);
                tables.LongestKnownPrefix(*cell);
            }
        }
    } catch (const DatabaseError&) {
        // a database of another shape
    }
}
