#pragma once

// Data pages hold rows. Layout of a Jet 4 data page:
//   0x00  1 byte   page type 0x01
//   0x01  1 byte   0x01
//   0x02  2 bytes  free space left on the page
//   0x04  4 bytes  the owning table's definition page (readers skip a data
//                  page that names another table)
//   0x08  4 bytes  zero
//   0x0C  2 bytes  number of rows on the page
//   0x0E  2 bytes per row: the row's start offset on the page
// Rows are stored from the end of the page towards its start: row 0 ends
// at the page's last byte, row n ends where row n-1 begins.

#include <cstdint>
#include <span>
#include <vector>

#include "JetBytes.h"

namespace kestrane::jet {

// Jet keeps at most 255 rows on a page: row pointers hold the row index in
// one byte.
inline constexpr std::size_t kMaxRowsPerPage = 255;
inline constexpr std::size_t kDataPageHeaderSize = 0x0E;
inline constexpr std::size_t kMaxRowSize = kPageSize - kDataPageHeaderSize - 2;

// Splits encoded rows, in order, into groups that each fit one data page.
// Every row must be at most kMaxRowSize bytes.
std::vector<std::vector<Bytes>> PackRowsIntoPages(std::vector<Bytes> rows);

// The rows must fit on one page, as PackRowsIntoPages groups them.
Page RenderDataPage(std::uint32_t owningDefinitionPage, std::span<const Bytes> rows);

}  // namespace kestrane::jet
