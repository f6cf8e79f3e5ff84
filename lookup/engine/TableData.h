#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::lookup {

// How the values of a column compare when a result is ordered by it.
enum class ColumnKind : std::uint8_t {
    Text = 0,    // ASCII letters ignore their case
    Number = 1,  // by numeric value
    Other = 2,   // dates, yes/no and the like: as text
};

struct ColumnInfo {
    std::string name;
    ColumnKind kind = ColumnKind::Text;
};

// A cell as the engine hands it out: single-byte text, or nullopt for NULL.
using Cell = std::optional<std::string>;

// One table read from the database, held in memory. The cells are stored
// row after row in one vector, which keeps the lookup tables compact.
struct TableData {
    std::string name;
    std::vector<ColumnInfo> columns;
    std::vector<Cell> cells;

    std::size_t RowCount() const { return columns.empty() ? 0 : cells.size() / columns.size(); }
    const Cell& At(std::size_t row, std::size_t column) const {
        return cells[row * columns.size() + column];
    }
};

}  // namespace kestrane::lookup
