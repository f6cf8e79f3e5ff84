#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TableData.h"

namespace kestrane::lookup {

struct Entity;

// The rows of one lookup table grouped by their key text, ASCII letters
// ignoring their case; each row is held as the entity it names (nullptr
// when it names none), and the rows of one key keep their table order.
//
// Most searches are for texts that are not there (the resolver tries every
// leading part of a call), so the index answers "no" from one small slot
// array: open addressing with linear probing, each slot holding part of the
// key's hash, and the key text is read only when that part matches. Before
// the slots, a bit array several times smaller (one bit set per key)
// answers most of those "no"s from memory that stays in the cache. A
// longest-prefix search asks only for the lengths that some key has.
class KeyIndex {
public:
    using Row = const Entity*;

    // An index of no rows.
    KeyIndex();
    // Every row of table keyed by its cell in keyColumn (a row whose key is
    // NULL is in no group), held as rowEntities gives it, one per row.
    KeyIndex(const TableData& table, std::size_t keyColumn, std::span<const Row> rowEntities);

    // The rows whose key equals key; empty when there is none.
    std::span<const Row> Find(std::string_view key) const;
    // The longest leading part of text that is a key: its length and its
    // rows; length 0 and no rows when no non-empty leading part is a key.
    struct PrefixMatch {
        std::size_t length = 0;
        std::span<const Row> rows;
    };
    PrefixMatch LongestPrefixOf(std::string_view text) const;

private:
    // A key's text is keyText_.substr(keyStart, keyLength); its rows are
    // rows_[firstRow, firstRow + rowCount).
    struct Group {
        std::uint32_t keyStart;
        std::uint32_t keyLength;
        std::uint32_t firstRow;
        std::uint32_t rowCount;
    };
    // group is 1 + an index into groups_; 0 marks an empty slot.
    struct Slot {
        std::uint32_t hashTag;
        std::uint32_t group;
    };

    // Leading parts up to this length are hashed in one pass; a longer
    // search, for a call longer than this and a key as long, goes part by part.
    static constexpr std::size_t kHashedLengths = 64;
    static constexpr std::uint32_t kNoGroup = UINT32_MAX;
    // One bit for each key length below 64, and the top bit for all longer.
    static std::uint64_t LengthBit(std::size_t length) { return std::uint64_t{1} << std::min<std::size_t>(length, 63); }

    std::string_view KeyOf(const Group& group) const { return {keyText_.data() + group.keyStart, group.keyLength}; }
    std::span<const Row> FindHashed(std::string_view key, std::uint64_t hash) const;
    PrefixMatch LongestPrefixOneByOne(std::string_view text) const;
    std::size_t SlotFor(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & slotMask_; }
    // Bits of the hash above those that choose a slot.
    std::size_t FilterBitFor(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 24) & filterMask_; }
    bool MayHold(std::uint64_t hash) const {
        const std::size_t bit = FilterBitFor(hash);
        return (filter_[bit / 64] >> (bit % 64)) & 1u;
    }
    std::uint32_t GroupOf(std::string_view key);
    void LayOutRows(std::span<const Row> rowEntities, std::span<const std::uint32_t> groupOfRow);

    std::string keyText_;  // every key, one after the other
    std::vector<Group> groups_;
    std::vector<Row> rows_;
    std::vector<Slot> slots_;
    std::size_t slotMask_ = 7;
    std::vector<std::uint64_t> filter_;
    std::size_t filterMask_ = 63;
    std::size_t longestKey_ = 0;
    std::uint64_t keyLengths_ = 0;  // LengthBit of every key
};

}  // namespace kestrane::lookup
