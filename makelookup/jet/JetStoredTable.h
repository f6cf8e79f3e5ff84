#pragma once

// The writer's own view of a table: the caller's tables plus the catalog
// table, whose LvProp column has a type that callers cannot use.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "JetWriter.h"

namespace kestrane::jet {

// Column type codes as Jet stores them in a table definition.
enum class StoredType : std::uint8_t {
    LongInteger = 0x04,  // 32-bit signed, fixed length
    Text = 0x0A,         // up to 255 characters, variable length
    LongBinary = 0x0B,   // "OLE" long value; only ever NULL here
};

struct StoredColumn {
    std::string name;
    StoredType type = StoredType::Text;
};

struct StoredTable {
    std::string name;
    bool isSystem = false;
    std::vector<StoredColumn> columns;
    std::span<const Row> rows;
};

StoredTable ToStoredTable(const Table& table);

}  // namespace kestrane::jet
