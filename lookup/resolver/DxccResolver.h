#pragma once

#include <string>
#include <string_view>

#include "CountryResolver.h"
#include "LookupConnection.h"
#include "LookupTables.h"

namespace kestrane {

// What a call resolved to: the entity's number and name, both empty when it
// found none; they point into the tables that answered, and stay valid as
// long as those are held. An answer without a number always carries a
// problem, except for a maritime or aeronautical mobile call that the
// tables do not list: such a station is in no entity.
struct DxccAnswer {
    std::string_view number;
    std::string_view name;
    std::string problem;
};

// Resolves a call sign to the DXCC entity it counted for at the moment
// when. As today: the whole call in table Exact when the database has that
// table, then an alias for the whole call (calls with a slash), else the
// side of the slash that names the country, then the longest prefix that
// table Alias knows. For a moment of the past (never for kToday), table
// History, when the database has it, decides first by the prefix of that
// side, then by the entity found as today. Letter case is ignored; a
// backslash counts as a slash.
DxccAnswer ResolveDxcc(const lookup::LookupTables& tables, std::string_view call, QsoMoment when = kToday);

// The resolver of the conversion runs: resolves through the lookup
// connection, and opens it again when a run starts after the previous run
// closed it.
class DxccResolver : public CountryResolver {
public:
    explicit DxccResolver(lookup::LookupConnection& connection) : connection_(connection) {}

    DxccLookup LookupDxcc(std::string_view call, QsoMoment when) override;
    void CloseLookup() override { connection_.CloseLookup(); }

    // The whole answer, the entity's name included; valid until the
    // connection is opened again or closed.
    DxccAnswer Resolve(std::string_view call, QsoMoment when = kToday);

private:
    const lookup::LookupTables& OpenTables();

    lookup::LookupConnection& connection_;
};

}  // namespace kestrane
