#pragma once

// Where each column's value lives inside a row. Fixed-length columns
// (Long Integer) sit at a fixed offset after the row's column count;
// variable-length columns (Text, long values) are numbered in order and
// found through the row's offset table.

#include <cstdint>
#include <vector>

#include "JetWriter.h"

namespace kestrane::jet {

inline constexpr std::uint16_t kLongIntegerLength = 4;
// Jet 4 declares text lengths in bytes of UCS-2: 255 characters.
inline constexpr std::uint16_t kTextDeclaredLength = 510;
inline constexpr std::size_t kMaxTextBytes = 255;

struct ColumnPlacement {
    ColumnType type = ColumnType::Text;
    std::uint16_t number = 0;          // position in the table, also its null-mask bit
    bool isFixed = false;
    std::uint16_t fixedOffset = 0;     // fixed columns: offset after the column count
    std::uint16_t variableIndex = 0;   // variable columns: index into the offset table
    std::uint16_t declaredLength = 0;  // bytes, as the table definition states it
};

struct ColumnLayout {
    std::vector<ColumnPlacement> columns;
    std::uint16_t fixedLength = 0;     // bytes of all fixed columns together
    std::uint16_t variableCount = 0;
};

ColumnLayout PlaceColumns(const std::vector<Column>& columns);

}  // namespace kestrane::jet
