/*
 * Turns an ascending list of page numbers into a usage map row, inline when first and last page
 * lie close enough, otherwise as a reference map whose bitmap pages are appended to the image
 * while the row is built.
 */
#include "JetUsageMap.h"

#include <optional>

namespace kestrane::jet {

namespace {

constexpr std::uint8_t kInlineMapType = 0x00;
constexpr std::uint8_t kReferenceMapType = 0x01;
constexpr std::uint8_t kBitmapPageType = 0x05;
constexpr std::size_t kBitmapPageHeaderSize = 4;

void SetBit(std::uint8_t* bitmap, std::size_t index) {
    bitmap[index / 8] |= static_cast<std::uint8_t>(1u << (index % 8));
}

Bytes InlineMap(std::span<const std::uint32_t> pages) {
    const std::uint32_t first = pages.empty() ? 0 : pages.front();
    Bytes map;
    map.push_back(kInlineMapType);
    AppendUint32(map, first);
    map.resize(kInlineMapSize, 0);
    // The caller's span check keeps page - first within the bitmap; pages 10 and 12 set bits 0 and
    // 2, so map[5] becomes 0x05.
    for (std::uint32_t page : pages) SetBit(map.data() + 5, page - first);
    return map;
}

// The bitmap page of the reference map's entry; nothing when none of the
// pages falls in the span that it describes.
std::optional<Page> BitmapPage(std::span<const std::uint32_t> pages, std::size_t entry) {
    Page page{};
    page[0] = kBitmapPageType;
    page[1] = 0x01;
    const std::size_t first = entry * kBitmapPagePageSpan;
    bool any = false;
    for (std::uint32_t number : pages) {
        if (number < first || number >= first + kBitmapPagePageSpan) continue;
        SetBit(page.data() + kBitmapPageHeaderSize, number - first);
        any = true;
    }
    return any ? std::optional(page) : std::nullopt;
}

Bytes ReferenceMap(std::span<const std::uint32_t> pages, DatabaseImage& image) {
    // Needs a non-empty list, since back() is read; a last page of 40000 gives 2 entries.
    const std::size_t entries = pages.back() / kBitmapPagePageSpan + 1;
    Bytes map;
    map.push_back(kReferenceMapType);
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::optional<Page> bitmap = BitmapPage(pages, entry);
        // An empty span still takes an entry, because position alone tells which pages an entry
        // describes.
        AppendUint32(map, bitmap ? image.Append(*bitmap) : 0);
    }
    return map;
}

}  // namespace

Bytes BuildUsageMap(std::span<const std::uint32_t> pages, DatabaseImage& image) {
    // The difference excludes one end: 471 means 472 pages and still fits.
    const bool fitsInline = pages.empty() || pages.back() - pages.front() < kInlineMapPageSpan;
    return fitsInline ? InlineMap(pages) : ReferenceMap(pages, image);
}

Bytes EmptyUsageMap() { return InlineMap({}); }

}  // namespace kestrane::jet
