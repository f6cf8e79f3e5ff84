#include "LookupTables.h"

#include <optional>

#include "AsciiLetters.h"
#include "DatabaseError.h"
#include "LookupSchema.h"

namespace kestrane::lookup {
namespace {

namespace alias = schema::alias;
namespace countries = schema::countries;
namespace exact = schema::exact;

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

// The entity of every row of table, as entityOfRow(row) gives it.
template <typename EntityOfRow>
std::vector<KeyIndex::Row> EntitiesOfRows(const TableData& table, EntityOfRow entityOfRow) {
    std::vector<KeyIndex::Row> rows;
    rows.reserve(table.RowCount());
    for (std::size_t row = 0; row < table.RowCount(); ++row) rows.push_back(entityOfRow(row));
    return rows;
}

}  // namespace

LookupTables LookupTables::FromLoaded(const std::vector<TableData>& tables) {
    // Every table and column is checked before anything is built, so that a
    // database of the wrong shape fails when it is opened, not at the first
    // call that needs the missing part.
    const TableData& aliasTable = TableNamed(tables, alias::kTable);
    const TableData& countryTable = TableNamed(tables, countries::kTable);
    const TableData* exactTable = FindTable(tables, exact::kTable);
    const KeyedTable aliases(aliasTable, alias::kPrefix, alias::kCountryId);
    const KeyedTable countryRows(countryTable, countries::kCountryId, countries::kDxcc);
    const KeyedTable exactCalls = exactTable ? KeyedTable(*exactTable, exact::kCall, exact::kCountryId) : KeyedTable();
    const std::optional<std::size_t> nameColumn = FindColumn(countryTable, countries::kName);

    LookupTables result;
    result.aliasRowCount_ = aliasTable.RowCount();
    result.countryRowCount_ = countryTable.RowCount();
    result.entities_.reserve(countryTable.RowCount());  // the rows point into it
    // C_List's CIDs, each with its entity or nullptr for a row without a
    // number: an entity without a number cannot be written as one.
    const auto entityOfCountryRow = [&](std::size_t row) -> Row {
        const Cell& number = countryTable.At(row, countryRows.country);
        if (!number || number->empty()) return nullptr;
        const Cell* name = nameColumn ? &countryTable.At(row, *nameColumn) : nullptr;
        result.entities_.push_back({std::string(*number), name && *name ? std::string(**name) : std::string()});
        return &result.entities_.back();
    };
    const KeyIndex countryIds(countryTable, countryRows.key, EntitiesOfRows(countryTable, entityOfCountryRow));
    // A row names the entity of the first C_List row of its country ID.
    const auto joined = [&countryIds](const KeyedTable& keyed) {
        return KeyIndex(*keyed.table, keyed.key, EntitiesOfRows(*keyed.table, [&](std::size_t row) -> Row {
            const Cell& countryId = keyed.table->At(row, keyed.country);
            const std::span<const Row> rows = countryId ? countryIds.Find(*countryId) : std::span<const Row>();
            return rows.empty() ? nullptr : rows.front();
        }));
    };
    result.aliases_ = joined(aliases);
    if (exactCalls.table) result.exactCalls_ = joined(exactCalls);
    return result;
}

}  // namespace kestrane::lookup
