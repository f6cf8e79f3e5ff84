/*
 * Groups the row numbers of a table by the text of one column, so that a search is one lookup
 * instead of a scan.
 */
#include "ColumnIndex.h"

namespace kestrane::lookup {

ColumnIndex::ColumnIndex(const TableData& table, std::size_t column) {
    const std::size_t rowCount = table.RowCount();
    rows_.reserve(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row) {
        const Cell& cell = table.At(row, column);
        // Rows are visited in ascending order, which keeps each group in table order.
        if (cell) rows_[*cell].push_back(static_cast<std::uint32_t>(row));
    }
}

std::span<const std::uint32_t> ColumnIndex::Find(std::string_view value) const {
    const auto found = rows_.find(value);
    if (found == rows_.end()) return {};
    return found->second;
}

}  // namespace kestrane::lookup
