#pragma once

// Lookup databases written by the Jet 4 writer, so that no binary fixture
// is kept in the repository.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "JetWriter.h"
#include "LookupSchema.h"
#include "TempDir.h"

namespace kestrane::testing {

namespace schema = lookup::schema;

using AliasRow = std::pair<jet::Cell, jet::Cell>;  // pfx, cid
using ExactRow = std::pair<jet::Cell, jet::Cell>;  // call, cid

struct CountryRow {
    jet::Cell cid;
    jet::Cell adif;
    jet::Cell name;
};

inline jet::Table AliasTable(const std::vector<AliasRow>& rows) {
    jet::Table table{schema::alias::kTable,
                     {{schema::alias::kPrefix, jet::ColumnType::Text}, {schema::alias::kCountryId, jet::ColumnType::Text}}};
    for (const auto& [pfx, cid] : rows) table.rows.push_back({pfx, cid});
    return table;
}

inline jet::Table CountryTable(const std::vector<CountryRow>& rows) {
    jet::Table table{schema::countries::kTable,
                     {{schema::countries::kCountryId, jet::ColumnType::Text},
                      {schema::countries::kDxcc, jet::ColumnType::LongInteger},
                      {schema::countries::kName, jet::ColumnType::Text}}};
    for (const CountryRow& row : rows) table.rows.push_back({row.cid, row.adif, row.name});
    return table;
}

// pattern, ADIF, Name, starts, ends: moments as text YYYYMMDDHHMM or NULL.
struct HistoryRow {
    jet::Cell pattern;
    jet::Cell adif;
    jet::Cell name;
    jet::Cell starts;
    jet::Cell ends;
};

inline jet::Table HistoryTable(const std::vector<HistoryRow>& rows) {
    namespace history = schema::history;
    jet::Table table{history::kTable,
                     {{history::kPattern, jet::ColumnType::Text},
                      {history::kDxcc, jet::ColumnType::LongInteger},
                      {history::kName, jet::ColumnType::Text},
                      {history::kStarts, jet::ColumnType::Text},
                      {history::kEnds, jet::ColumnType::Text}}};
    for (const HistoryRow& row : rows) table.rows.push_back({row.pattern, row.adif, row.name, row.starts, row.ends});
    return table;
}

inline jet::Table ExactTable(const std::vector<ExactRow>& rows) {
    jet::Table table{schema::exact::kTable,
                     {{schema::exact::kCall, jet::ColumnType::Text}, {schema::exact::kCountryId, jet::ColumnType::Text}}};
    for (const auto& [call, cid] : rows) table.rows.push_back({call, cid});
    return table;
}

// Writes a lookup database with tables Alias (pfx, cid) and C_List
// (CID, ADIF, Name) to path, and table Exact (call, cid) when exactCalls
// is given.
inline void WriteLookupDatabase(const std::string& path, const std::vector<AliasRow>& aliases,
                                const std::vector<CountryRow>& countries,
                                const std::optional<std::vector<ExactRow>>& exactCalls = std::nullopt) {
    std::vector<jet::Table> tables{AliasTable(aliases), CountryTable(countries)};
    if (exactCalls) tables.push_back(ExactTable(*exactCalls));
    jet::WriteJet4Database(path, tables);
}

// A few prefixes in both letter cases, and one alias that points at
// another entity's row.
inline std::vector<AliasRow> SomeAliases() {
    return {{"K", "K"}, {"dl", "DL"}, {"KH6", "KH6"}, {"VP2E", "VP2V"}, {"vp2e", "VP2E"}};
}

inline std::vector<CountryRow> SomeCountries() {
    return {{"K", 291, "United States"}, {"DL", 230, "Fed. Rep. of Germany"}, {"KH6", 110, "Hawaii"},
            {"VP2E", 12, "Anguilla"}, {"VP2V", 65, "British Virgin Is."}};
}

// Writes tables as a database called name in dir; gives its path.
inline std::string WriteLookup(const TempDir& dir, const std::vector<jet::Table>& tables,
                               const std::string& name = "lookup.mdb") {
    const std::string path = dir.File(name);
    jet::WriteJet4Database(path, tables);
    return path;
}

inline std::string WriteSomeLookup(const TempDir& dir, const std::string& name = "lookup.mdb") {
    return WriteLookup(dir, {AliasTable(SomeAliases()), CountryTable(SomeCountries())}, name);
}

}  // namespace kestrane::testing
