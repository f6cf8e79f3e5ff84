#include "KeyIndex.h"

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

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

KeyIndex::KeyIndex(const std::vector<KeyedRow>& rows) {
    // Group the rows by key first; each group keeps table order.
    std::unordered_map<std::string_view, std::vector<Row>, AsciiCaseInsensitiveHash, AsciiCaseInsensitiveEqual> byKey;
    std::vector<std::string_view> keysInOrder;
    for (const auto& [key, row] : rows) {
        if (key == nullptr) continue;
        auto [entry, added] = byKey.try_emplace(*key);
        if (added) {
            keysInOrder.push_back(*key);
            longestKey_ = std::max(longestKey_, key->size());
            keyLengths_ |= LengthBit(key->size());
        }
        entry->second.push_back(row);
    }
    groups_.reserve(keysInOrder.size());
    rows_.reserve(rows.size());
    for (std::string_view key : keysInOrder) {
        const std::vector<Row>& grouped = byKey.at(key);
        groups_.push_back({std::string(key), static_cast<std::uint32_t>(rows_.size()),
                           static_cast<std::uint32_t>(grouped.size())});
        rows_.insert(rows_.end(), grouped.begin(), grouped.end());
    }
    BuildSlots();
    BuildFilter();
}

void KeyIndex::BuildFilter() {
    // Eight bits per key: about one absent text in nine gets past it.
    const std::size_t bitCount = std::bit_ceil(std::max<std::size_t>(8 * groups_.size(), 64));
    filter_.assign(bitCount / 64, 0);
    filterMask_ = bitCount - 1;
    for (const Group& group : groups_) {
        const std::size_t bit = FilterBitFor(MixedHash(group.key));
        filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
}

void KeyIndex::BuildSlots() {
    // At most half full, so that a probe for a missing key stops soon.
    const std::size_t slotCount = std::bit_ceil(std::max<std::size_t>(2 * groups_.size(), 8));
    slots_.assign(slotCount, Slot{0, 0});
    slotMask_ = slotCount - 1;
    for (std::size_t group = 0; group < groups_.size(); ++group) {
        const std::uint64_t hash = MixedHash(groups_[group].key);
        std::size_t slot = SlotFor(hash);
        while (slots_[slot].group != 0) slot = (slot + 1) & slotMask_;
        slots_[slot] = Slot{TagOf(hash), static_cast<std::uint32_t>(group + 1)};
    }
}

std::span<const KeyIndex::Row> KeyIndex::Find(std::string_view key) const { return FindHashed(key, MixedHash(key)); }

std::span<const KeyIndex::Row> KeyIndex::FindHashed(std::string_view key, std::uint64_t hash) const {
    if (!MayHold(hash)) return {};
    const std::uint32_t tag = TagOf(hash);
    for (std::size_t slot = SlotFor(hash); slots_[slot].group != 0; slot = (slot + 1) & slotMask_) {
        if (slots_[slot].hashTag != tag) continue;
        const Group& group = groups_[slots_[slot].group - 1];
        if (EqualIgnoringAsciiCase(group.key, key)) {
            return std::span<const Row>(rows_).subspan(group.firstRow, group.rowCount);
        }
    }
    return {};
}

std::size_t KeyIndex::LongestPrefixOf(std::string_view text) const {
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
        if (!FindHashed(text.substr(0, length), Mixed(hashes[length - 1])).empty()) return length;
    }
    return 0;
}

std::size_t KeyIndex::LongestPrefixOneByOne(std::string_view text) const {
    for (std::size_t length = text.size(); length > 0; --length) {
        if (!Find(text.substr(0, length)).empty()) return length;
    }
    return 0;
}

}  // namespace kestrane::lookup
