#include "KeyIndex.h"

#include <algorithm>
#include <array>
#include <bit>

#include "AsciiLetters.h"

namespace kestrane::lookup {
namespace {

// Spreads the text hash over all bits, so that the low bits that choose a
// slot and the high bits kept as its tag are both well mixed.
std::uint64_t Mixed(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdULL;
    hash ^= hash >> 33;
    return hash;
}

std::uint64_t MixedHash(std::string_view text) { return Mixed(AsciiCaseInsensitiveHash{}(text)); }

std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

}  // namespace

KeyIndex::KeyIndex() : slots_(8, Slot{0, 0}), filter_(1, 0) {}

KeyIndex::KeyIndex(const TableData& table, std::size_t keyColumn, std::span<const Row> rowEntities) : KeyIndex() {
    // There are at most as many keys as rows. The slots are at most two
    // thirds full, so that a probe for a missing key stops soon; the filter
    // has eight bits per key, so about one absent text in nine gets past it.
    const std::size_t rowCount = table.RowCount();
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(rowCount + rowCount / 2, 8));
    slots_.assign(slotCount, Slot{0, 0});
    slotMask_ = slotCount - 1;
    const std::size_t bitCount = std::bit_ceil(std::max<std::size_t>(8 * rowCount, 64));
    filter_.assign(bitCount / 64, 0);
    filterMask_ = bitCount - 1;
    // The group of every row first (kNoGroup for a NULL key); then the rows
    // are laid out group by group, each group in table order. The groups,
    // reserved at their largest, are never copied as they grow.
    std::vector<std::uint32_t> groupOfRow(rowCount, kNoGroup);
    groups_.reserve(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row) {
        if (const Cell& key = table.At(row, keyColumn)) groupOfRow[row] = GroupOf(*key);
    }
    LayOutRows(rowEntities, groupOfRow);
}

// The group of key, added when key is new; counts one more row for it.
std::uint32_t KeyIndex::GroupOf(std::string_view key) {
    const std::uint64_t hash = MixedHash(key);
    std::size_t slot = SlotFor(hash);
    for (; slots_[slot].group != 0; slot = (slot + 1) & slotMask_) {
        Group& group = groups_[slots_[slot].group - 1];
        if (slots_[slot].hashTag == TagOf(hash) && EqualIgnoringAsciiCase(KeyOf(group), key)) {
            ++group.rowCount;
            return slots_[slot].group - 1;
        }
    }
    groups_.push_back({static_cast<std::uint32_t>(keyText_.size()), static_cast<std::uint32_t>(key.size()), 0, 1});
    keyText_.append(key);
    slots_[slot] = Slot{TagOf(hash), static_cast<std::uint32_t>(groups_.size())};
    const std::size_t bit = FilterBitFor(hash);
    filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    longestKey_ = std::max(longestKey_, key.size());
    keyLengths_ |= LengthBit(key.size());
    return static_cast<std::uint32_t>(groups_.size() - 1);
}

void KeyIndex::LayOutRows(std::span<const Row> rowEntities, std::span<const std::uint32_t> groupOfRow) {
    std::uint32_t laidOut = 0;
    for (Group& group : groups_) {
        group.firstRow = laidOut;
        laidOut += group.rowCount;
    }
    rows_.resize(laidOut);
    std::vector<std::uint32_t> filled(groups_.size(), 0);
    for (std::size_t row = 0; row < groupOfRow.size(); ++row) {
        const std::uint32_t group = groupOfRow[row];
        if (group != kNoGroup) rows_[groups_[group].firstRow + filled[group]++] = rowEntities[row];
    }
}

std::span<const KeyIndex::Row> KeyIndex::Find(std::string_view key) const { return FindHashed(key, MixedHash(key)); }

std::span<const KeyIndex::Row> KeyIndex::FindHashed(std::string_view key, std::uint64_t hash) const {
    if (!MayHold(hash)) return {};
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t slot = SlotFor(hash); slots_[slot].group != 0; slot = (slot + 1) & slotMask_) {
        if (slots_[slot].hashTag != tag) continue;
        const Group& group = groups_[slots_[slot].group - 1];
        if (EqualIgnoringAsciiCase(KeyOf(group), key)) {
            return std::span<const Row>(rows_).subspan(group.firstRow, group.rowCount);
        }
    }
    return {};
}

KeyIndex::PrefixMatch KeyIndex::LongestPrefixOf(std::string_view text) const {
    // No part longer than the longest key can be one. Every call of a log
    // is searched here, so the hashes of all its leading parts come from
    // one pass, and a length that no key has is not looked up at all.
    const std::size_t longest = std::min(text.size(), longestKey_);
    if (longest > kHashedLengths) return LongestPrefixOneByOne(text.substr(0, longest));
    std::array<std::uint64_t, kHashedLengths> hashes;
    std::uint64_t hash = AsciiCaseInsensitiveHash::kStart;
    for (std::size_t i = 0; i < longest; ++i) hashes[i] = hash = AsciiCaseInsensitiveHash::Step(hash, text[i]);
    for (std::size_t length = longest; length > 0; --length) {
        if ((keyLengths_ & LengthBit(length)) == 0) continue;
        const std::span<const Row> rows = FindHashed(text.substr(0, length), Mixed(hashes[length - 1]));
        if (!rows.empty()) return {length, rows};
    }
    return {};
}

KeyIndex::PrefixMatch KeyIndex::LongestPrefixOneByOne(std::string_view text) const {
    for (std::size_t length = text.size(); length > 0; --length) {
        const std::span<const Row> rows = Find(text.substr(0, length));
        if (!rows.empty()) return {length, rows};
    }
    return {};
}

}  // namespace kestrane::lookup
