#include "JetUsageMap.h"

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
    for (std::uint32_t page : pages) SetBit(map.data() + 5, page - first);
    return map;
}

Page BitmapPage(std::span<const std::uint32_t> pages, std::size_t entry) {
    Page page{};
    page[0] = kBitmapPageType;
    page[1] = 0x01;
    const std::size_t first = entry * kBitmapPagePageSpan;
    for (std::uint32_t number : pages) {
        if (number >= first && number < first + kBitmapPagePageSpan) {
            SetBit(page.data() + kBitmapPageHeaderSize, number - first);
        }
    }
    return page;
}

bool AnyPageIn(std::span<const std::uint32_t> pages, std::size_t entry) {
    const std::size_t first = entry * kBitmapPagePageSpan;
    for (std::uint32_t number : pages) {
        if (number >= first && number < first + kBitmapPagePageSpan) return true;
    }
    return false;
}

Bytes ReferenceMap(std::span<const std::uint32_t> pages, DatabaseImage& image) {
    const std::size_t entries = pages.back() / kBitmapPagePageSpan + 1;
    Bytes map;
    map.push_back(kReferenceMapType);
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::uint32_t bitmapPage = AnyPageIn(pages, entry) ? image.Append(BitmapPage(pages, entry)) : 0;
        AppendUint32(map, bitmapPage);
    }
    return map;
}

}  // namespace

Bytes BuildUsageMap(std::span<const std::uint32_t> pages, DatabaseImage& image) {
    const bool fitsInline = pages.empty() || pages.back() - pages.front() < kInlineMapPageSpan;
    return fitsInline ? InlineMap(pages) : ReferenceMap(pages, image);
}

Bytes EmptyUsageMap() { return InlineMap({}); }

}  // namespace kestrane::jet
