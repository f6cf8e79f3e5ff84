#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "AsciiCase.h"
#include "TableData.h"

namespace kestrane::lookup {

// Finds the rows whose value in one column equals a text, ignoring the case
// of ASCII letters. NULL cells are in no group. The index refers to the
// table's cells, so the table must outlive it.
//
// Most lookups are for texts that are not there (the resolver tries every
// prefix of a call), so the table is laid out to answer "no" from one small
// slot array: open addressing with linear probing, each slot holding part of
// the key's hash, and the key text is read only when that part matches.
// Before the slots, a bit array several times smaller (one bit set per key)
// answers most of those "no"s from memory that stays in the cache.
class ColumnIndex {
public:
    ColumnIndex(const TableData& table, std::size_t column);

    // The matching rows in table order; empty when there is none.
    std::span<const std::uint32_t> Find(std::string_view value) const;
    // The length of the longest text in the column; no longer text can
    // match.
    std::size_t LongestKey() const { return longestKey_; }
    // The length of the longest leading part of text that is a key; 0 when
    // no non-empty leading part is.
    std::size_t LongestPrefixOf(std::string_view text) const;

private:
    // Rows sharing one key (ignoring case), stored back to back in rows_.
    struct Group {
        std::string_view key;
        std::uint32_t firstRow;
        std::uint32_t rowCount;
    };
    // group is 1 + an index into groups_; 0 marks an empty slot.
    struct Slot {
        std::uint32_t hashTag;
        std::uint32_t group;
    };

    std::size_t SlotFor(std::uint64_t hash) const { return static_cast<std::size_t>(hash) & slotMask_; }
    // Bits of the hash above those that choose a slot.
    std::size_t FilterBitFor(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> 24) & filterMask_; }
    bool MayHold(std::uint64_t hash) const {
        const std::size_t bit = FilterBitFor(hash);
        return (filter_[bit / 64] >> (bit % 64)) & 1u;
    }
    void BuildSlots();
    void BuildFilter();

    std::vector<Group> groups_;
    std::vector<std::uint32_t> rows_;
    std::vector<Slot> slots_;
    std::size_t slotMask_ = 0;
    std::vector<std::uint64_t> filter_;
    std::size_t filterMask_ = 0;
    std::size_t longestKey_ = 0;
};

}  // namespace kestrane::lookup
