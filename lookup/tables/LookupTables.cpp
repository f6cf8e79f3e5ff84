#include "LookupTables.h"

#include <algorithm>
#include <optional>

#include "AsciiLetters.h"
#include "DatabaseError.h"
#include "LookupSchema.h"

namespace kestrane::lookup {
namespace {

namespace alias = schema::alias;
namespace countries = schema::countries;
namespace exact = schema::exact;
namespace history = schema::history;

const TableData* FindTable(const std::vector<TableData>& tables, std::string_view name) {
    for (const TableData& table : tables)
        if (EqualIgnoringAsciiCase(table.name, name)) return &table;
    return nullptr;
}

const TableData& TableNamed(const std::vector<TableData>& tables, std::string_view name) {
    if (const TableData* table = FindTable(tables, name)) return *table;
    throw DatabaseError("The database has no table named " + std::string(name) + ".");
}

std::optional<std::size_t> FindColumn(const TableData& table, std::string_view name) {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (EqualIgnoringAsciiCase(table.columns[i], name)) return i;
    return std::nullopt;
}

std::size_t ColumnNamed(const TableData& table, std::string_view name) {
    if (std::optional<std::size_t> column = FindColumn(table, name)) return *column;
    throw DatabaseError("Table " + table.name + " has no field named " + std::string(name) + ".");
}

// A table whose rows name an entity: its key column and the column that
// names the entity (for C_List: the CID and the number).
// No table at all when default-made.
struct KeyedTable {
    KeyedTable() = default;
    KeyedTable(const TableData& data, std::string_view keyName, std::string_view countryName)
        : table(&data), key(ColumnNamed(data, keyName)), country(ColumnNamed(data, countryName)) {}

    const TableData* table = nullptr;
    std::size_t key = 0;
    std::size_t country = 0;
};

// A hash map with room for count keys, made in one allocation when it is
// constructed. Abseil's maps leave themselves broken when an allocation
// fails as they grow (the new size is set before the room is had, and the
// map's end then frees what it never held): a map that never grows, and
// takes its room in its constructor, whose failure destroys no map, is left
// whole or not made at all when memory runs out. Abseil fills a map to 7/8
// of its buckets before it grows; one more bucket in 7 is room for count.
template <typename Map>
Map MapWithRoomFor(std::size_t count) {
    return Map(count + count / 7 + 1);
}

using Row = LookupTables::Row;
// The entity of each CID of C_List; the CIDs view the loaded cells.
using EntityById = absl::flat_hash_map<std::string_view, Row, AsciiCaseInsensitiveHash, AsciiCaseInsensitiveEqual>;

// Each CID of C_List names the entity of its first row, or none when that
// row has no number: an entity without a number cannot be written as one.
// The entities are kept in store, room made for all at once so that none
// moves.
EntityById EntitiesById(const KeyedTable& countryRows, std::optional<std::size_t> nameColumn,
                        std::vector<Entity>& store) {
    const TableData& table = *countryRows.table;
    store.reserve(table.RowCount());
    EntityById entities = MapWithRoomFor<EntityById>(table.RowCount());
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        const Cell& id = table.At(row, countryRows.key);
        const Cell& number = table.At(row, countryRows.country);
        if (!id || entities.contains(*id)) continue;
        Row entity = nullptr;
        if (number && !number->empty()) {
            const Cell* name = nameColumn ? &table.At(row, *nameColumn) : nullptr;
            entity = &store.emplace_back(Entity{std::string(*number), name && *name ? std::string(**name) : ""});
        }
        entities.emplace(*id, entity);
    }
    return entities;
}

// The rows of keyed by their keys, each joined to the entity of its
// country ID.
LookupTables::RowsByKey JoinedRows(const KeyedTable& keyed, const EntityById& entities) {
    auto rows = MapWithRoomFor<LookupTables::RowsByKey>(keyed.table->RowCount());
    for (std::size_t row = 0; row < keyed.table->RowCount(); ++row) {
        const Cell& key = keyed.table->At(row, keyed.key);
        if (!key) continue;
        const Cell& countryId = keyed.table->At(row, keyed.country);
        const auto entity = countryId ? entities.find(*countryId) : entities.end();
        rows[std::string(*key)].push_back(entity == entities.end() ? nullptr : entity->second);
    }
    return rows;
}

// A moment of History: empty or NULL is open (at the start, or at the end),
// otherwise the 12 digits YYYYMMDDHHMM.
QsoMoment MomentCell(const Cell& cell, QsoMoment open, const TableData& table, std::string_view column) {
    if (!cell || cell->empty()) return open;
    if (cell->size() == 12) {
        if (const std::optional<QsoMoment> moment = QsoMomentOf(cell->substr(0, 8), cell->substr(8))) return *moment;
    }
    throw DatabaseError("Table " + table.name + " has a " + std::string(column) + " that is no moment YYYYMMDDHHMM: " +
                        std::string(*cell) + ".");
}

// The value of a DXCC number's digits, when below 10,000.
std::optional<std::size_t> SmallNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    std::size_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

}  // namespace

void LookupTables::AddHistory(const TableData& table) {
    const std::size_t pattern = ColumnNamed(table, history::kPattern);
    const std::size_t number = ColumnNamed(table, history::kDxcc);
    const std::size_t name = ColumnNamed(table, history::kName);
    const std::size_t starts = ColumnNamed(table, history::kStarts);
    const std::size_t ends = ColumnNamed(table, history::kEnds);
    prefixHistory_ = MapWithRoomFor<PeriodsByKey>(table.RowCount());
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        const Cell& key = table.At(row, pattern);
        const Cell& dxcc = table.At(row, number);
        // A row without a pattern or a number could not decide anything.
        if (!key || key->empty() || *key == "@" || !dxcc || dxcc->empty()) continue;
        const Cell& entityName = table.At(row, name);
        // Number 0: the calls counted for no entity.
        Period period{Entity{*dxcc == "0" ? "" : std::string(*dxcc), entityName ? std::string(*entityName) : ""},
                      MomentCell(table.At(row, starts), 0, table, history::kStarts),
                      MomentCell(table.At(row, ends), kToday, table, history::kEnds)};
        if (key->starts_with('@')) {
            // A number beyond the bound names no entity anyone has.
            const std::optional<std::size_t> index = SmallNumber(key->substr(1));
            if (!index) continue;
            if (*index >= entityHistory_.size()) entityHistory_.resize(*index + 1);
            entityHistory_[*index].push_back(std::move(period));
        } else {
            prefixHistory_[std::string(*key)].push_back(std::move(period));
            std::uint8_t& longest = longestHistoryPrefix_[static_cast<unsigned char>(UpperAsciiByte(key->front()))];
            longest = static_cast<std::uint8_t>(std::clamp<std::size_t>(key->size(), longest, 255));
        }
    }
}

LookupTables LookupTables::FromLoaded(const std::vector<TableData>& tables) {
    // Every table and column is checked before anything is built, so that a
    // database of the wrong shape fails when it is opened, not at the first
    // call that needs the missing part.
    const TableData& aliasTable = TableNamed(tables, alias::kTable);
    const TableData& countryTable = TableNamed(tables, countries::kTable);
    const TableData* exactTable = FindTable(tables, exact::kTable);
    const TableData* historyTable = FindTable(tables, history::kTable);
    const KeyedTable aliases(aliasTable, alias::kPrefix, alias::kCountryId);
    const KeyedTable countryRows(countryTable, countries::kCountryId, countries::kDxcc);
    const KeyedTable exactCalls = exactTable ? KeyedTable(*exactTable, exact::kCall, exact::kCountryId) : KeyedTable();
    const std::optional<std::size_t> nameColumn = FindColumn(countryTable, countries::kName);

    LookupTables result;
    result.aliasRowCount_ = aliasTable.RowCount();
    result.countryRowCount_ = countryTable.RowCount();
    const EntityById entities = EntitiesById(countryRows, nameColumn, result.entities_);
    result.aliases_ = JoinedRows(aliases, entities);
    if (exactCalls.table) result.exactCalls_ = JoinedRows(exactCalls, entities);
    for (const auto& [prefix, rows] : result.aliases_) {
        result.longestAlias_ = std::max(result.longestAlias_, prefix.size());
    }
    if (historyTable) result.AddHistory(*historyTable);
    return result;
}

std::span<const LookupTables::Row> LookupTables::RowsOf(const RowsByKey& index, std::string_view key) {
    const auto found = index.find(key);
    return found == index.end() ? std::span<const Row>() : found->second;
}

LookupTables::PrefixMatch LookupTables::LongestKnownPrefix(std::string_view text) const {
    for (std::size_t length = std::min(text.size(), longestAlias_); length > 0; --length) {
        const std::span<const Row> rows = AliasRows(text.substr(0, length));
        if (!rows.empty()) return {length, rows};
    }
    return {};
}

const Entity* LookupTables::Covering(const std::vector<Period>& periods, QsoMoment when) {
    for (const Period& period : periods) {
        if (period.starts <= when && when < period.ends) return &period.entity;
    }
    return nullptr;
}

const Entity* LookupTables::PastEntityOfPrefix(std::string_view text, QsoMoment when) const {
    if (text.empty()) return nullptr;
    const std::size_t longest = longestHistoryPrefix_[static_cast<unsigned char>(UpperAsciiByte(text.front()))];
    for (std::size_t length = std::min(text.size(), longest); length > 0; --length) {
        const auto found = prefixHistory_.find(text.substr(0, length));
        if (found == prefixHistory_.end()) continue;
        if (const Entity* entity = Covering(found->second, when)) return entity;
    }
    return nullptr;
}

const Entity* LookupTables::PastEntityOfEntity(std::string_view number, QsoMoment when) const {
    const std::optional<std::size_t> index = SmallNumber(number);
    return index && *index < entityHistory_.size() ? Covering(entityHistory_[*index], when) : nullptr;
}

}  // namespace kestrane::lookup
