#include "DxccResolver.h"

#include <algorithm>
#include <optional>

#include "ConversionError.h"
#include "DatabaseError.h"
#include "PortablePart.h"
#include "Statement.h"

namespace kestrane {

DxccLookup DxccResolver::LookupDxcc(const std::string& call) {
    entityFound_ = false;
    DxccLookup result;
    if (call.empty()) {
        result.problem = "Could not find country for ";
        return result;
    }
    ReopenWhenClosed();

    std::string probe = call;
    std::replace(probe.begin(), probe.end(), '\\', '/');
    if (std::optional<DxccLookup> exact = LookupExactCall(probe, call)) return *exact;
    bool wholeCallFound = false;
    if (probe.find('/') != std::string::npos) {
        wholeCallFound = QueryAlias(probe).RecordCount() >= 1;
        if (!wholeCallFound) {
            if (IsMaritimeOrAeronauticalMobile(probe)) return result;
            const std::string part = ChoosePortablePart(probe);
            if (part.empty()) {
                result.problem = "Could not determine which part of " + probe + " to use.";
                return result;
            }
            probe = part;
        }
    }
    if (!wholeCallFound) probe = LongestKnownPrefix(probe);

    const std::int64_t rows = connection_.AliasSet().RecordCount();
    if (rows > 1) {
        result.problem = "Ambiguous PFX: " + probe + " for " + call;
    } else if (rows == 1) {
        result.number = CountryNumber(connection_.AliasSet());
    } else {
        result.problem = "Could not find country for " + call;
    }
    return result;
}

const lookup::Recordset& DxccResolver::QueryAlias(const std::string& probe) {
    statement_.assign("Select * from Alias where pfx = ").append(lookup::QuoteLiteral(probe)).append(" order by cid, pfx");
    connection_.SetAliasSet(connection_.Db().OpenRecordSet(statement_));
    return connection_.AliasSet();
}

std::optional<DxccLookup> DxccResolver::LookupExactCall(const std::string& probe, const std::string& call) {
    // A lookup database made before table Exact existed answers as before.
    if (!connection_.HasExactCalls()) return std::nullopt;
    const lookup::Recordset exact = QueryExact(probe);
    const std::int64_t rows = exact.RecordCount();
    if (rows < 1) return std::nullopt;
    // An exact call overrides every prefix rule: special-event and
    // out-of-area calls carry the prefix of another entity.
    DxccLookup result;
    if (rows > 1) {
        result.problem = "Ambiguous PFX: " + probe + " for " + call;
    } else {
        result.number = CountryNumber(exact);
    }
    return result;
}

lookup::Recordset DxccResolver::QueryExact(const std::string& probe) {
    statement_.assign("Select * from Exact where call = ").append(lookup::QuoteLiteral(probe)).append(" order by cid, call");
    return connection_.Db().OpenRecordSet(statement_);
}

std::string DxccResolver::LongestKnownPrefix(std::string probe) {
    if (probe.empty()) return probe;
    // The engine measures the longest pfx that starts the probe from its
    // index, without a query per length. The one query that follows leaves
    // the alias result that a search from the longest pfx down would have
    // left: that prefix's rows, or when nothing matches the empty result
    // of the last, one-character probe.
    const std::size_t known = connection_.Db().LongestKnownPrefix("Alias", "pfx", probe);
    probe.resize(std::max<std::size_t>(known, 1));
    const lookup::Recordset& found = QueryAlias(probe);
    if (found.RecordCount() > 0) {
        found.MoveLast();
        found.MoveFirst();
    }
    if (known == 0) probe.clear();
    return probe;
}

std::string DxccResolver::CountryNumber(const lookup::Recordset& found) {
    const std::optional<std::string> countryId = found.Fields("cid").value();
    // A row without a country identifier names no country.
    if (!countryId) return {};
    const lookup::Recordset& countries = connection_.CountrySet();
    countries.FindFirst("CID = " + lookup::QuoteLiteral(*countryId));
    if (countries.NoMatch()) return {};
    entityFound_ = true;
    return countries.Fields("ADIF").value().value_or(std::string());
}

std::optional<std::string> DxccResolver::LastEntityName() const {
    if (!entityFound_) return std::nullopt;
    try {
        return connection_.CountrySet().Fields("Name").value();
    } catch (const lookup::DatabaseError&) {
        return std::nullopt;  // a C_List without a Name column
    }
}

void DxccResolver::ReopenWhenClosed() {
    if (!connection_.Db().IsEmpty()) return;
    // A run started again after the previous run closed the connection.
    const lookup::LookupOpenResult opened = connection_.OpenLookup();
    if (opened.status == lookup::LookupStatus::OpenFailed) {
        throw ConversionError("Cannot open the lookup database \"" + connection_.DatabasePath() +
                              "\": " + opened.message);
    }
}

}  // namespace kestrane
