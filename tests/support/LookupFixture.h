#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "JetWriter.h"

namespace kestrane::testing {

using AliasRow = std::pair<std::string, jet::Cell>;  // pfx, cid
using ExactRow = std::pair<std::string, jet::Cell>;  // call, cid
struct CountryRow {
    std::string cid;
    jet::Cell adif;
    std::string name;
};

// Writes a lookup database with tables Alias (pfx, cid) and C_List
// (CID, ADIF, Name) to path, and table Exact (call, cid) when exactCalls
// is given.
inline void WriteLookupDatabase(const std::string& path, const std::vector<AliasRow>& aliases,
                                const std::vector<CountryRow>& countries,
                                const std::optional<std::vector<ExactRow>>& exactCalls = std::nullopt) {
    jet::Table alias{"Alias", {{"pfx", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
    for (const auto& [pfx, cid] : aliases) alias.rows.push_back({pfx, cid});
    jet::Table countryList{"C_List",
                           {{"CID", jet::ColumnType::Text},
                            {"ADIF", jet::ColumnType::LongInteger},
                            {"Name", jet::ColumnType::Text}},
                           {}};
    for (const CountryRow& country : countries) {
        countryList.rows.push_back({country.cid, country.adif, country.name});
    }
    if (!exactCalls) {
        jet::WriteJet4Database(path, {alias, countryList});
        return;
    }
    jet::Table exact{"Exact", {{"call", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
    for (const auto& [call, cid] : *exactCalls) exact.rows.push_back({call, cid});
    jet::WriteJet4Database(path, {alias, countryList, exact});
}

}  // namespace kestrane::testing
