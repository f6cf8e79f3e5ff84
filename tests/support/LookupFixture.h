#pragma once

#include <string>
#include <utility>
#include <vector>

#include "JetWriter.h"

namespace kestrane::testing {

using AliasRow = std::pair<std::string, jet::Cell>;  // pfx, cid
struct CountryRow {
    std::string cid;
    jet::Cell adif;
    std::string name;
};

// Writes a lookup database with tables Alias (pfx, cid) and C_List
// (CID, ADIF, Name) to path.
inline void WriteLookupDatabase(const std::string& path, const std::vector<AliasRow>& aliases,
                                const std::vector<CountryRow>& countries) {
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
    jet::WriteJet4Database(path, {alias, countryList});
}

}  // namespace kestrane::testing
