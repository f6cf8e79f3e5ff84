#pragma once

// A usage map lists the pages that belong to a table; readers visit
// exactly the data pages that it lists, so a map that misses a page loses
// that page's rows without any error. A table definition points at its
// map, which is stored as a row on a data page. Two kinds exist:
//
// Inline map (type 0), 64 bytes:
//   0   1 byte    map type 0x00
//   1   4 bytes   number of the first page that the bitmap describes
//   5   59 bytes  bitmap: bit i (least significant bit of byte 0 first) is
//                 set when page (first + i) belongs to the table
// so it can describe 472 consecutive pages.
//
// Reference map (type 1), 1 + 4 * n bytes:
//   0   1 byte    map type 0x01
//   1   4 bytes per entry: the number of a bitmap page (0 = none); entry k
//                 describes pages k * 32736 up to k * 32736 + 32735
// Bitmap page (page type 0x05):
//   0x00  1 byte  page type 0x05
//   0x01  1 byte  0x01
//   0x02  2 bytes zero
//   0x04  4092 bytes bitmap, bit i set when page (k * 32736 + i) belongs
//         to the table

#include <cstdint>
#include <span>

#include "JetBytes.h"
#include "JetDatabaseImage.h"

namespace kestrane::jet {

inline constexpr std::size_t kInlineMapSize = 64;
inline constexpr std::size_t kInlineMapPageSpan = (kInlineMapSize - 5) * 8;        // 472
inline constexpr std::size_t kBitmapPagePageSpan = (kPageSize - 4) * 8;            // 32736

// Builds the usage map row for the given pages (ascending). When they span
// more than an inline map can describe, appends the bitmap pages that the
// reference map needs to image.
Bytes BuildUsageMap(std::span<const std::uint32_t> pages, DatabaseImage& image);

// An inline map that lists no page: used for the free-space map, which
// lists pages with room for new rows (the written file is complete).
Bytes EmptyUsageMap();

}  // namespace kestrane::jet
