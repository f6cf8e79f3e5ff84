/*
 * Packs encoded rows into page-sized groups and renders each group as one data page. Both
 * functions charge two bytes of offset table per row, so a group that passes the count in the
 * first fits the layout of the second.
 */
#include "JetDataPage.h"

#include <algorithm>

namespace kestrane::jet {

namespace {

constexpr std::uint8_t kDataPageType = 0x01;
constexpr std::size_t kRowCountOffset = 0x0C;

std::size_t SpaceNeeded(const Bytes& row) { return row.size() + 2; }  // the row and its offset entry

}  // namespace

std::vector<std::vector<Bytes>> PackRowsIntoPages(std::vector<Bytes> rows) {
    std::vector<std::vector<Bytes>> pages;
    std::size_t freeSpace = 0;
    for (Bytes& row : rows) {
        const bool pageFull = pages.empty() || pages.back().size() == kMaxRowsPerPage ||
                              SpaceNeeded(row) > freeSpace;
        if (pageFull) {
            pages.emplace_back();
            freeSpace = kPageSize - kDataPageHeaderSize;
        }
        // This cannot wrap below zero while rows keep to kMaxRowSize: a fresh page has room for
        // one such row and its entry.
        freeSpace -= SpaceNeeded(row);
        pages.back().push_back(std::move(row));
    }
    return pages;
}

Page RenderDataPage(std::uint32_t owningDefinitionPage, std::span<const Bytes> rows) {
    Page page{};
    page[0] = kDataPageType;
    page[1] = 0x01;
    PutUint32(page, 0x04, owningDefinitionPage);
    PutUint16(page, kRowCountOffset, static_cast<std::uint16_t>(rows.size()));
    std::size_t rowEnd = kPageSize;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows of 10 and 20 bytes start at kPageSize - 10 and kPageSize - 30. With two rows the
        // table ends at 18, leaving kPageSize - 48 bytes free.
        const std::size_t rowStart = rowEnd - rows[i].size();
        std::copy(rows[i].begin(), rows[i].end(), page.begin() + static_cast<std::ptrdiff_t>(rowStart));
        PutUint16(page, kRowCountOffset + 2 + 2 * i, static_cast<std::uint16_t>(rowStart));
        rowEnd = rowStart;
    }
    const std::size_t tableEnd = kRowCountOffset + 2 + 2 * rows.size();
    PutUint16(page, 0x02, static_cast<std::uint16_t>(rowEnd - tableEnd));
    return page;
}

}  // namespace kestrane::jet
