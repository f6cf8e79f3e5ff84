#pragma once

#include <optional>
#include <string>

#include "CountryResolver.h"
#include "LookupConnection.h"

namespace kestrane {

// Resolves a call sign to its DXCC entity through the lookup connection:
// first the whole call in table Exact when the database has that table,
// then an alias for the whole call (calls with a slash), else the side of
// the slash that names the country, then the longest prefix that table
// Alias knows; the country identifier found there leads to the DXCC number
// in table C_List. An answer without a number always carries a problem,
// except for a maritime or aeronautical mobile call that Alias does not
// list: such a station is in no entity.
class DxccResolver : public CountryResolver {
public:
    explicit DxccResolver(lookup::LookupConnection& connection) : connection_(connection) {}

    DxccLookup LookupDxcc(const std::string& call) override;
    void CloseLookup() override { connection_.CloseLookup(); }

    // The name of the entity that the last call resolved to, from C_List's
    // Name column; empty when that call found no entity or the table has no
    // such column.
    std::optional<std::string> LastEntityName() const;

private:
    DxccLookup Resolve(const std::string& call);
    // The answer of the alias result that the search for probe left.
    DxccLookup AnswerFromAlias(const std::string& probe, const std::string& call);
    // The answer of table Exact for the whole probe; nothing when the
    // database lacks the table or no row of the call names a country.
    std::optional<DxccLookup> LookupExactCall(const std::string& probe, const std::string& call);
    // The Exact rows whose call is probe.
    lookup::Recordset QueryExact(const std::string& probe);
    // Replaces the connection's alias result with the rows whose pfx is probe.
    const lookup::Recordset& QueryAlias(const std::string& probe);
    // Longest leading part of probe that has Alias rows; empty when none.
    std::string LongestKnownPrefix(std::string probe);
    // The number of the country that the current row of found names;
    // nothing when it names none: no cid, a cid that C_List lacks, or a
    // C_List row without a number. C_List is left on the row it found.
    std::optional<std::string> CountryNumber(const lookup::Recordset& found);
    std::optional<std::string> CountryNumberOf(const std::optional<std::string>& countryId);
    void ReopenWhenClosed();

    lookup::LookupConnection& connection_;
    bool entityFound_ = false;  // C_List's current row is the last call's entity
    std::string statement_;     // query text, kept to reuse its memory
};

}  // namespace kestrane
