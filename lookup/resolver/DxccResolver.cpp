#include "DxccResolver.h"

#include <algorithm>
#include <optional>

#include "ConversionError.h"
#include "DatabaseError.h"
#include "PortablePart.h"
#include "Statement.h"

namespace kestrane {
namespace {

std::string NoCountryProblem(const std::string& call) { return "Could not find country for " + call; }

std::string AmbiguousProblem(const std::string& probe, const std::string& call) {
    return "Ambiguous PFX: " + probe + " for " + call;
}

}  // namespace

DxccLookup DxccResolver::LookupDxcc(const std::string& call) {
    entityFound_ = false;  // also when the lookup throws
    const DxccLookup result = Resolve(call);
    // Only an answer with a number leaves C_List on the entity's row.
    entityFound_ = !result.number.empty();
    return result;
}

DxccLookup DxccResolver::Resolve(const std::string& call) {
    DxccLookup result;
    if (call.empty()) {
        result.problem = NoCountryProblem(call);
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
            // A station at sea or in the air is in no entity: no number, and
            // nothing to report either.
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
    return AnswerFromAlias(probe, call);
}

DxccLookup DxccResolver::AnswerFromAlias(const std::string& probe, const std::string& call) {
    DxccLookup result;
    const lookup::Recordset& found = connection_.AliasSet();
    const std::int64_t rows = found.RecordCount();
    if (rows > 1) {
        result.problem = AmbiguousProblem(probe, call);
        return result;
    }
    // A row that names no country is reported like a call without a row:
    // an empty number must never pass silently.
    const std::optional<std::string> number = rows == 1 ? CountryNumber(found) : std::nullopt;
    if (number) {
        result.number = *number;
    } else {
        result.problem = NoCountryProblem(call);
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
    if (exact.RecordCount() < 1) return std::nullopt;
    // Rows that name no country are passed over; without any other row the
    // call resolves as if Exact did not list it.
    std::optional<std::string> countryId;
    int naming = 0;
    exact.MoveFirst();
    do {
        if (CountryNumber(exact)) {
            if (++naming == 1) countryId = exact.Fields("cid").value();
        }
    } while (exact.MoveNext());
    if (naming == 0) return std::nullopt;
    // An exact call overrides every prefix rule: special-event and
    // out-of-area calls carry the prefix of another entity.
    DxccLookup result;
    if (naming > 1) {
        result.problem = AmbiguousProblem(probe, call);
    } else {
        // Found again, so that C_List's current row is this entity's.
        result.number = CountryNumberOf(countryId).value_or(std::string());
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

std::optional<std::string> DxccResolver::CountryNumber(const lookup::Recordset& found) {
    return CountryNumberOf(found.Fields("cid").value());
}

std::optional<std::string> DxccResolver::CountryNumberOf(const std::optional<std::string>& countryId) {
    if (!countryId) return std::nullopt;
    const lookup::Recordset& countries = connection_.CountrySet();
    countries.FindFirst("CID = " + lookup::QuoteLiteral(*countryId));
    if (countries.NoMatch()) return std::nullopt;
    std::optional<std::string> number = countries.Fields("ADIF").value();
    // An entity without a number cannot be written as one.
    if (number && number->empty()) return std::nullopt;
    return number;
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
