/*
 * One pass over the columns gives each its place, with the layout's own totals serving as running
 * counters. Column order therefore decides every offset and index.
 */
#include "JetColumnLayout.h"

namespace kestrane::jet {

namespace {

std::uint16_t DeclaredLength(ColumnType type) {
    switch (type) {
        case ColumnType::LongInteger: return kLongIntegerLength;
        case ColumnType::Text: return kTextDeclaredLength;
        case ColumnType::LongBinary: return 0;  // long values declare no length
    }
    return 0;
}

}  // namespace

ColumnLayout PlaceColumns(const std::vector<Column>& columns) {
    ColumnLayout layout;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ColumnPlacement placement;
        placement.type = columns[i].type;
        // Counts fixed and variable columns alike, unlike variableIndex below.
        placement.number = static_cast<std::uint16_t>(i);
        placement.isFixed = columns[i].type == ColumnType::LongInteger;
        placement.declaredLength = DeclaredLength(columns[i].type);
        if (placement.isFixed) {
            // The offset is taken before the total grows: Long Integer, Text, Long Integer gives
            // offsets 0 and 4, a fixedLength of 8, and variableIndex 0 for the Text.
            placement.fixedOffset = layout.fixedLength;
            layout.fixedLength = static_cast<std::uint16_t>(layout.fixedLength + placement.declaredLength);
        } else {
            placement.variableIndex = layout.variableCount++;
        }
        layout.columns.push_back(placement);
    }
    return layout;
}

}  // namespace kestrane::jet
