#include "LookupTables.h"

#include <optional>

#include "AsciiCase.h"
#include "DatabaseError.h"

namespace kestrane::lookup {
namespace {

constexpr std::string_view kAliasTable = "Alias";
constexpr std::string_view kCountryTable = "C_List";
constexpr std::string_view kExactTable = "Exact";
constexpr std::string_view kAliasPrefix = "pfx";
constexpr std::string_view kAliasCountry = "cid";
constexpr std::string_view kExactCall = "call";
constexpr std::string_view kExactCountry = "cid";
constexpr std::string_view kCountryId = "CID";
constexpr std::string_view kCountryNumber = "ADIF";
constexpr std::string_view kCountryName = "Name";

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
        if (EqualIgnoringAsciiCase(table.columns[i].name, name)) return i;
    return std::nullopt;
}

std::size_t ColumnNamed(const TableData& table, std::string_view name) {
    if (std::optional<std::size_t> column = FindColumn(table, name)) return *column;
    throw DatabaseError("Table " + table.name + " has no field named " + std::string(name) + ".");
}

const std::string* TextOf(const Cell& cell) { return cell ? &*cell : nullptr; }

}  // namespace

LookupTables::KeyedColumns LookupTables::KeyedColumnsOf(const TableData& table, std::string_view key,
                                                        std::string_view country) {
    return {ColumnNamed(table, key), ColumnNamed(table, country)};
}

LookupTables LookupTables::FromLoaded(const std::vector<TableData>& tables) {
    // Every table and column is checked before anything is built, so that a
    // database of the wrong shape fails when it is opened, not at the first
    // call that needs the missing part.
    const TableData& aliases = TableNamed(tables, kAliasTable);
    const TableData& countries = TableNamed(tables, kCountryTable);
    const TableData* exactCalls = FindTable(tables, kExactTable);
    const KeyedColumns aliasColumns = KeyedColumnsOf(aliases, kAliasPrefix, kAliasCountry);
    const KeyedColumns countryColumns = KeyedColumnsOf(countries, kCountryId, kCountryNumber);
    const std::optional<KeyedColumns> exactColumns =
        exactCalls ? std::optional(KeyedColumnsOf(*exactCalls, kExactCall, kExactCountry)) : std::nullopt;

    LookupTables result;
    result.JoinCountries(countries, countryColumns, FindColumn(countries, kCountryName));
    result.aliases_ = KeyIndex(result.JoinedRows(aliases, aliasColumns));
    result.aliasRowCount_ = aliases.RowCount();
    if (exactCalls) {
        result.exactCalls_ = KeyIndex(result.JoinedRows(*exactCalls, *exactColumns));
        result.hasExactCalls_ = true;
    }
    return result;
}

void LookupTables::JoinCountries(const TableData& countries, const KeyedColumns& columns,
                                 std::optional<std::size_t> nameColumn) {
    const std::size_t rowCount = countries.RowCount();
    countryRowCount_ = rowCount;
    entities_.reserve(rowCount);  // the rows point into it
    std::vector<KeyIndex::KeyedRow> keyed;
    keyed.reserve(rowCount);
    for (std::size_t row = 0; row < rowCount; ++row) {
        const Cell& number = countries.At(row, columns.country);
        Row entity = nullptr;
        // An entity without a number cannot be written as one.
        if (number && !number->empty()) {
            const Cell* name = nameColumn ? &countries.At(row, *nameColumn) : nullptr;
            entities_.push_back({*number, name && *name ? **name : std::string()});
            entity = &entities_.back();
        }
        keyed.emplace_back(TextOf(countries.At(row, columns.key)), entity);
    }
    countries_ = KeyIndex(keyed);
}

std::vector<KeyIndex::KeyedRow> LookupTables::JoinedRows(const TableData& table, const KeyedColumns& columns) const {
    std::vector<KeyIndex::KeyedRow> keyed;
    keyed.reserve(table.RowCount());
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
        keyed.emplace_back(TextOf(table.At(row, columns.key)), EntityOf(table.At(row, columns.country)));
    }
    return keyed;
}

LookupTables::Row LookupTables::EntityOf(const Cell& countryId) const {
    if (!countryId) return nullptr;
    const std::span<const Row> rows = countries_.Find(*countryId);
    return rows.empty() ? nullptr : rows.front();
}

}  // namespace kestrane::lookup
