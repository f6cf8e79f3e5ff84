#pragma once

#include <cstdint>

#include "JetDatabaseImage.h"
#include "JetWriter.h"

namespace kestrane::jet {

// The two pages that describe a table: the definition page and a data page
// of its own that holds the table's usage map (row 0) and free-space map
// (row 1). They are reserved before the table's data is written because
// the catalog's definition must sit on page 2 while its rows, which name
// every other table, can only be written last.
struct TablePages {
    std::uint32_t mapPage = 0;
    std::uint32_t definitionPage = 0;
};

TablePages ReserveTablePages(DatabaseImage& image);

// Appends the table's data pages (and bitmap pages, when its usage map
// needs them) to image and fills in its reserved pages; isSystem marks the
// catalog. Throws std::runtime_error naming the table and row when a text
// is too long or a row too large for a page.
void WriteTable(DatabaseImage& image, const Table& table, const TablePages& pages, bool isSystem = false);

}  // namespace kestrane::jet
