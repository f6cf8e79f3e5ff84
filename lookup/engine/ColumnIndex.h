#pragma once

#include "AsciiCase.h"
#include "TableData.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrane::lookup {

// Finds the rows whose value in one column equals a text, ignoring the case
// of ASCII letters, with one hash lookup. NULL cells are in no bucket. The
// index refers to the table's cells, so the table must outlive it.
class ColumnIndex {
public:
    ColumnIndex(const TableData& table, std::size_t column);

    // The matching rows in table order; empty when there is none.
    std::span<const std::uint32_t> Find(std::string_view value) const;

private:
    std::unordered_map<std::string_view, std::vector<std::uint32_t>, AsciiCaseInsensitiveHash,
                       AsciiCaseInsensitiveEqual>
        rows_;
};

}  // namespace kestrane::lookup
