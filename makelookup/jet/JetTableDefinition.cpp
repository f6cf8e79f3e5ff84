/*
 * Renders the page that describes one table. PlaceColumns decides where each column sits in a row,
 * and ColumnSection turns that into descriptors and names of varying total size. The header is
 * filled only afterwards, because its free space and length fields depend on that size.
 */
#include "JetTableDefinition.h"

#include <algorithm>
#include <stdexcept>

#include "JetColumnLayout.h"

namespace kestrane::jet {

namespace {

constexpr std::uint8_t kDefinitionPageType = 0x02;
constexpr std::uint8_t kUserTable = 0x4E;
constexpr std::uint8_t kSystemTable = 0x53;
constexpr std::size_t kColumnsStart = 0x3F;
constexpr std::uint16_t kGeneralSortOrder = 0x0409;
constexpr std::uint8_t kFixedLengthFlag = 0x01;
constexpr std::uint8_t kUpdatableFlag = 0x02;
constexpr std::uint8_t kCompressedUnicodeFlag = 0x01;

// The order of the appends is the layout, with no offsets to catch a slip: they must add up to
// exactly 25 bytes, or every later descriptor and name is read from the wrong place.
Bytes ColumnDescriptor(const ColumnPlacement& column) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(column.type));
    AppendUint32(out, 0);
    AppendUint16(out, column.number);
    AppendUint16(out, column.variableIndex);
    AppendUint16(out, column.number);
    AppendUint16(out, column.type == ColumnType::Text ? kGeneralSortOrder : 0);
    AppendUint16(out, 0);
    out.push_back(static_cast<std::uint8_t>(kUpdatableFlag | (column.isFixed ? kFixedLengthFlag : 0)));
    out.push_back(column.type == ColumnType::Text ? kCompressedUnicodeFlag : 0);
    AppendUint32(out, 0);
    AppendUint16(out, column.fixedOffset);
    AppendUint16(out, column.declaredLength);
    return out;
}

void AppendName(Bytes& out, const std::string& latin1) {
    AppendUint16(out, static_cast<std::uint16_t>(latin1.size() * 2));
    // The cast to an unsigned byte stops sign extension where char is signed: 0xE9 must become
    // 00E9, not FFE9.
    for (char c : latin1) AppendUint16(out, static_cast<std::uint8_t>(c));
}

// Everything after the fixed header: descriptors, names, end marker.
Bytes ColumnSection(const Table& table, const ColumnLayout& layout) {
    Bytes out;
    for (const ColumnPlacement& column : layout.columns) {
        const Bytes descriptor = ColumnDescriptor(column);
        out.insert(out.end(), descriptor.begin(), descriptor.end());
    }
    // Names follow in a second loop because the format wants all descriptors first.
    for (const Column& column : table.columns) AppendName(out, column.name);
    AppendUint16(out, 0xFFFF);
    return out;
}

}  // namespace

Page RenderTableDefinition(const Table& table, const TableDefinitionFacts& facts) {
    const ColumnLayout layout = PlaceColumns(table.columns);
    const Bytes columns = ColumnSection(table, layout);
    // For one column named "Id" the section takes 25 + 2 + 4 + 2 = 33 bytes, so used is 63 + 33 =
    // 96 and the length stored at 0x08 is 88.
    const std::size_t used = kColumnsStart + columns.size();
    // This must precede the free space subtraction, which would wrap, and the copy, which would
    // run past the page.
    if (used > kPageSize) {
        throw std::runtime_error("table \"" + table.name + "\" has too many columns for one definition page");
    }
    const auto columnCount = static_cast<std::uint16_t>(table.columns.size());

    Page page{};
    page[0] = kDefinitionPageType;
    page[1] = 0x01;
    PutUint16(page, 0x02, static_cast<std::uint16_t>(kPageSize - used));
    PutUint32(page, 0x04, 0);
    PutUint32(page, 0x08, static_cast<std::uint32_t>(used - 8));
    PutUint32(page, 0x10, static_cast<std::uint32_t>(table.rows.size()));
    page[0x28] = facts.isSystem ? kSystemTable : kUserTable;
    PutUint16(page, 0x29, columnCount);
    PutUint16(page, 0x2B, layout.variableCount);
    PutUint16(page, 0x2D, columnCount);
    PutUint32(page, 0x2F, 0);
    PutUint32(page, 0x33, 0);
    PutUint32(page, 0x37, facts.usageMapPointer);
    PutUint32(page, 0x3B, facts.freeSpaceMapPointer);
    std::copy(columns.begin(), columns.end(), page.begin() + kColumnsStart);
    return page;
}

}  // namespace kestrane::jet
