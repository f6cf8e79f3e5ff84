#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "AsciiLetters.h"
#include "QsoMoment.h"
#include "TableData.h"

namespace kestrane::lookup {

// A DXCC entity as table C_List gives it: its number, never empty, and its
// name (empty when the table has no Name column or the row none).
struct Entity {
    std::string number;
    std::string name;
};

// The lookup database held as the resolver asks it: the rows of Alias by
// prefix, the rows of Exact by whole call, each row already joined to the
// entity it names. A row names an entity when its cid equals a CID of
// C_List (ASCII letters ignoring their case; the first such row of C_List
// counts) whose ADIF number is not empty; otherwise it names none. Built
// once from the loaded tables and never changed afterwards.
class LookupTables {
public:
    // A row as the entity it names; nullptr when it names none.
    using Row = const Entity*;
    // The rows of each key of a table, ASCII letters ignoring their case,
    // in table order; a row whose key is NULL is under none.
    using RowsByKey =
        absl::flat_hash_map<std::string, std::vector<Row>, AsciiCaseInsensitiveHash, AsciiCaseInsensitiveEqual>;

    // Takes tables Alias (pfx, cid) and C_List (CID, ADIF, and Name when
    // present) from the loaded tables, Exact (call, cid) and History (pfx,
    // ADIF, Name, starts, ends) when present;
    // table and column names ignore letter case and the first of a name
    // counts. Throws DatabaseError naming the table, or the table and the
    // column, that is missing, or the History row whose moment is none.
    static LookupTables FromLoaded(const std::vector<TableData>& tables);

    // Moved, never copied: the rows of a copy would point into the entities
    // of the original.
    LookupTables(LookupTables&&) = default;
    LookupTables& operator=(LookupTables&&) = default;

    // The Alias rows whose pfx is prefix.
    std::span<const Row> AliasRows(std::string_view prefix) const { return RowsOf(aliases_, prefix); }
    // The Exact rows whose call is call; none when the table is missing.
    std::span<const Row> ExactRows(std::string_view call) const { return RowsOf(exactCalls_, call); }
    // The longest leading part of text that is a pfx of Alias, and its
    // Alias rows; length 0 and no rows when no non-empty leading part is.
    struct PrefixMatch {
        std::size_t length = 0;
        std::span<const Row> rows;
    };
    PrefixMatch LongestKnownPrefix(std::string_view text) const;

    // The entity that calls starting with the longest leading part of text
    // that is a prefix pattern of History counted for at when, among the
    // rows whose time covers when; nullptr when no row covers it. An entity
    // with an empty number: the calls counted for none.
    const Entity* PastEntityOfPrefix(std::string_view text, QsoMoment when) const;
    // The entity that the calls of entity number (as today's tables give
    // them) counted for at when, by an @number pattern of History; nullptr
    // when no row covers it.
    const Entity* PastEntityOfEntity(std::string_view number, QsoMoment when) const;

    std::size_t AliasRowCount() const { return aliasRowCount_; }
    std::size_t CountryRowCount() const { return countryRowCount_; }

private:
    LookupTables() = default;

    // A row of History: calls counted for entity from starts (inclusive)
    // until ends (exclusive).
    struct Period {
        Entity entity;
        QsoMoment starts = 0;
        QsoMoment ends = kToday;
    };
    using PeriodsByKey = absl::flat_hash_map<std::string, std::vector<Period>, AsciiCaseInsensitiveHash,
                                             AsciiCaseInsensitiveEqual>;
    // Fills the periods of prefix and of @number patterns from table History.
    void AddHistory(const TableData& table);
    static const Entity* Covering(const std::vector<Period>& periods, QsoMoment when);

    static std::span<const Row> RowsOf(const RowsByKey& index, std::string_view key);

    // Entities in C_List order; the rows point into it, so it is never
    // resized once the rows are joined.
    std::vector<Entity> entities_;
    RowsByKey aliases_;
    RowsByKey exactCalls_;
    // No longer leading part of a call can be a pfx: the search for one
    // stays short, however long the call.
    std::size_t longestAlias_ = 0;
    PeriodsByKey prefixHistory_;
    // The periods of each @number pattern, at the index of its number
    // (DXCC numbers are small): asked for every contact of the past.
    std::vector<std::vector<Period>> entityHistory_;
    // The longest prefix pattern of History by its first byte, letter case
    // ignored: most calls start with a byte that begins none, and are past
    // the history without a search.
    std::array<std::uint8_t, 256> longestHistoryPrefix_{};
    std::size_t aliasRowCount_ = 0;
    std::size_t countryRowCount_ = 0;
};

}  // namespace kestrane::lookup
