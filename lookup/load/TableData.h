#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::lookup {

// A cell as the reader hands it out: single-byte text, or nullopt for NULL.
// The text is not the cell's own: it views the reader's answer (or the
// strings that a test built the table from), which must outlive it.
using Cell = std::optional<std::string_view>;

// One table read from the database. The cells are stored row after row in
// one vector.
struct TableData {
    std::string name;
    std::vector<std::string> columns;  // their names
    std::vector<Cell> cells;

    std::size_t RowCount() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
    const Cell& At(std::size_t row, std::size_t column) const {
        return cells[row * columns.size() + column];
    }
};

}  // namespace kestrane::lookup
