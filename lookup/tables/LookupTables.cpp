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

}  // namespace

LookupTables::KeyedColumns LookupTables::KeyedColumnsOf(const TableData& table, std::string_view key,
                                                        std::string_view country) {
    return {ColumnNamed(table, key), ColumnNamed(table, country)};
}

LookupTables LookupTables::FromLoaded(const std::vector<TableData>& tables) {
    // Every table and column is checked before anything is built, so that a
    // database of the wrong shape fails when it is opened, not at the first
    // call that needs the missing part.
    const TableData& aliases = TableNamed(tables, alias::kTable);
    const TableData& countryTable = TableNamed(tables, countries::kTable);
    const TableData* exactCalls = FindTable(tables, exact::kTable);
    const KeyedColumns aliasColumns = KeyedColumnsOf(aliases, alias::kPrefix, alias::kCountryId);
    const KeyedColumns countryColumns = KeyedColumnsOf(countryTable, countries::kCountryId, countries::kDxcc);
    const std::optional<KeyedColumns> exactColumns =
        exactCalls ? std::optional(KeyedColumnsOf(*exactCalls, exact::kCall, exact::kCountryId)) : std::nullopt;

    LookupTables result;
    result.JoinCountries(countryTable, countryColumns, FindColumn(countryTable, countries::kName));
    result.aliases_ = KeyIndex(result.JoinedRows(aliases, aliasColumns));
    result.aliasRowCount_ = aliases.RowCount();
    if (exactCalls) result.exactCalls_ = KeyIndex(result.JoinedRows(*exactCalls, *exactColumns));
    return result;
}

void LookupTables::JoinCountries(const TableData& table, const KeyedColumns& columns,
                                 std::optional<std::size_t> nameColumn) {
    const std::size_t rowCount = table.RowCount();
    countryRowCount_ = rowCount;
    entities_.reserve(rowCount);  // the rows point into it
    std::vector<KeyIndex::KeyedRow> keyed;
    keyed.reserve(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row) {
        const Cell& number = table.At(row, columns.country);
        Row entity = nullptr;
        // An entity without a number cannot be written as one.
        if (number && !number->empty()) {
            const Cell* name = nameColumn ? &table.At(row, *nameColumn) : nullptr;
            entities_.push_back({std::string(*number), name && *name ? std::string(**name) : std::string()});
            entity = &entities_.back();
        }
        keyed.emplace_back(table.At(row, columns.key), entity);
    }
    countries_ = KeyIndex(keyed);
}

std::vector<KeyIndex::KeyedRow> LookupTables::JoinedRows(const TableData& table, const KeyedColumns& columns) const {
    std::vector<KeyIndex::KeyedRow> keyed;
    keyed.reserve(table.RowCount());
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        keyed.emplace_back(table.At(row, columns.key), EntityOf(table.At(row, columns.country)));
    }
    return keyed;
}

LookupTables::Row LookupTables::EntityOf(const Cell& countryId) const {
    if (!countryId) return nullptr;
    const std::span<const Row> rows = countries_.Find(*countryId);
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace kestrane::lookup
