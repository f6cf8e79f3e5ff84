#pragma once

// A table definition page describes one table. Layout (Jet 4):
//   0x00  1 byte   page type 0x02
//   0x01  1 byte   0x01
//   0x02  2 bytes  free space left on the page
//   0x04  4 bytes  next definition page (0: this writer keeps the whole
//                  definition on one page)
//   0x08  4 bytes  length of the definition after these first 8 bytes
//   0x0C  4 bytes  zero
//   0x10  4 bytes  number of rows in the table (readers take the row count
//                  from here)
//   0x14  12 bytes autonumber state: zero
//   0x20  8 bytes  zero
//   0x28  1 byte   table type: 0x4E user table, 0x53 system table
//   0x29  2 bytes  highest number of columns a row can have
//   0x2B  2 bytes  number of variable-length columns
//   0x2D  2 bytes  number of columns
//   0x2F  4 bytes  number of logical indexes (0)
//   0x33  4 bytes  number of physical indexes (0)
//   0x37  4 bytes  row pointer of the usage map (page << 8 | row)
//   0x3B  4 bytes  row pointer of the free-space map
//   0x3F  one 25-byte descriptor per column:
//           0   1 byte   column type (see ColumnType)
//           1   4 bytes  zero
//           5   2 bytes  column number
//           7   2 bytes  variable-column index (offset-table position)
//           9   2 bytes  column number again (its position in the row)
//           11  2 bytes  text: sort order 0x0409 ("General"); else zero
//           13  2 bytes  zero
//           15  1 byte   flags: 0x01 fixed length, 0x02 updatable
//           16  1 byte   0x01 for text: values may use compressed unicode
//           17  4 bytes  zero
//           21  2 bytes  offset of a fixed-length column in the row
//           23  2 bytes  declared length in bytes (0 for long values)
//         then per column its name: 2-byte length in bytes, UCS-2 text
//         then 0xFFFF, the end of the (empty) list of long-value columns

#include <cstdint>

#include "JetBytes.h"
#include "JetWriter.h"

namespace kestrane::jet {

struct TableDefinitionFacts {
    bool isSystem = false;
    std::uint32_t usageMapPointer = 0;
    std::uint32_t freeSpaceMapPointer = 0;
};

// Throws std::runtime_error when the definition does not fit on one page.
Page RenderTableDefinition(const Table& table, const TableDefinitionFacts& facts);

}  // namespace kestrane::jet
