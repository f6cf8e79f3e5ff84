/*
 * Builds small Alias and C_List tables and writes them to disk for the tests. Rows go through a
 * table builder into WriteLookup, which returns the path of the new file; WriteSomeLookup runs
 * that whole chain with the sample rows.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "JetWriter.h"
#include "TempFolder.h"

namespace kestrane::lookup {

// Lookup databases written by the Jet 4 writer, so that no binary fixture
// is kept in the repository.

using AliasRow = std::pair<jet::Cell, jet::Cell>;  // pfx, cid

struct CountryRow {
    jet::Cell cid;
    jet::Cell adif;
    jet::Cell name;
};

// With no rows the result still has both columns, which is how tests get an empty but valid table.
inline jet::Table AliasTable(const std::vector<AliasRow>& rows) {
    jet::Table table{"Alias", {{"pfx", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
    for (const auto& [pfx, cid] : rows) table.rows.push_back({pfx, cid});
    return table;
}

inline jet::Table CountryTable(const std::vector<CountryRow>& rows) {
    jet::Table table{"C_List",
                     {{"CID", jet::ColumnType::Text},
                      {"ADIF", jet::ColumnType::LongInteger},
                      {"Name", jet::ColumnType::Text}},
                     {}};
    // Cells are matched to columns by position, so this order must follow the column list above.
    for (const CountryRow& row : rows) table.rows.push_back({row.cid, row.adif, row.name});
    return table;
}

// VP2E and vp2e differ only in case, so one prefix leads to two countries, VP2V and VP2E. Tests
// rely on there being five rows.
inline std::vector<AliasRow> SomeAliases() {
    return {{"K", "K"}, {"dl", "DL"}, {"KH6", "KH6"}, {"VP2E", "VP2V"}, {"vp2e", "VP2E"}};
}

inline std::vector<CountryRow> SomeCountries() {
    return {{"K", 291, "United States"}, {"DL", 230, "Fed. Rep. of Germany"}, {"KH6", 110, "Hawaii"},
            {"VP2E", 12, "Anguilla"}, {"VP2V", 65, "British Virgin Is."}};
}

inline std::string WriteLookup(const TempFolder& folder, const std::vector<jet::Table>& tables,
                               const std::string& name = "lookup.mdb") {
    const std::string path = folder.Path(name);
    jet::WriteJet4Database(path, tables);
    return path;
}

inline std::string WriteSomeLookup(const TempFolder& folder, const std::string& name = "lookup.mdb") {
    return WriteLookup(folder, {AliasTable(SomeAliases()), CountryTable(SomeCountries())}, name);
}

}  // namespace kestrane::lookup
