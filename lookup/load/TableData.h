#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::lookup {

// A cell as the engine hands it out: single-byte text, or nullopt for NULL.
using Cell = std::optional<std::string>;

// One table read from the database, held in memory. The cells are stored
// row after row in one vector, which keeps the lookup tables compact.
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
