/*
 * Copies a table's name and columns into the writer's form; rows is only a span over the caller's
 * rows, which must outlive the result.
 */
#include "JetStoredTable.h"

namespace kestrane::jet {

StoredTable ToStoredTable(const Table& table) {
    StoredTable stored;
    stored.name = table.name;
    stored.rows = table.rows;
    for (const Column& column : table.columns) {
        const StoredType type =
            column.type == ColumnType::LongInteger ? StoredType::LongInteger : StoredType::Text;
        stored.columns.push_back({column.name, type});
    }
    return stored;
}

}  // namespace kestrane::jet
