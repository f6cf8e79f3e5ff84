#include "LookupDatabaseContent.h"

#include <algorithm>
#include <map>
#include <set>

#include "AsciiLetters.h"
#include "LookupSchema.h"

namespace kestrane::countryfile {

namespace {

namespace schema = lookup::schema;

// The token without its override markers.
std::string RemoveOverrides(std::string_view token) {
    constexpr std::string_view kOpening = "([<{~";
    constexpr std::string_view kClosing = ")]>}~";
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const std::size_t marker = kOpening.find(token[i]);
        if (marker == std::string_view::npos) {
            out.push_back(token[i]);
            continue;
        }
        i = token.find(kClosing[marker], i + 1);
        if (i == std::string_view::npos) break;
    }
    return out;
}

// The lookup engine compares text ignoring ASCII letter case, so prefixes
// that differ only in case are the same prefix.
std::string CaseKey(std::string_view text) { return UpperAscii(text); }

bool IsPartOfAnotherEntity(const CountryEntity& entity) { return entity.primaryPrefix.starts_with('*'); }

jet::Table CountryTable(const std::vector<CountryEntity>& entities) {
    jet::Table table{schema::countries::kTable,
                     {{schema::countries::kCountryId, jet::ColumnType::Text},
                      {schema::countries::kDxcc, jet::ColumnType::LongInteger},
                      {schema::countries::kName, jet::ColumnType::Text}}};
    std::set<std::string> seen;
    for (const CountryEntity& entity : entities) {
        if (!seen.insert(CaseKey(entity.primaryPrefix)).second) {
            throw CountryFileError(entity.line, "the primary prefix \"" + entity.primaryPrefix +
                                                    "\" is used by an earlier entity too");
        }
        table.rows.push_back({entity.primaryPrefix, entity.dxcc, entity.name});
    }
    return table;
}

// A pfx (or exact call) as first written, with the entities that own it:
// one per DXCC number, in file order.
struct Claim {
    std::string text;
    std::vector<const CountryEntity*> owners;
};

// Adds an entity that lists the claim's text to its owners: the first of
// its DXCC number, unless an entity of its own replaces a part of another
// entity.
void AddClaimant(std::vector<const CountryEntity*>& owners, const CountryEntity& claimant) {
    const auto owner = std::ranges::find(owners, claimant.dxcc, &CountryEntity::dxcc);
    if (owner == owners.end()) {
        owners.push_back(&claimant);
    } else if (IsPartOfAnotherEntity(**owner) && !IsPartOfAnotherEntity(claimant)) {
        *owner = &claimant;
    }
}

using TokenReader = std::optional<std::string> (*)(std::string_view);

// Every pfx (or exact call) that read finds in the prefix lists, in the
// order of first appearance.
std::vector<Claim> CollectClaims(const std::vector<CountryEntity>& entities, TokenReader read) {
    std::vector<Claim> claims;
    std::map<std::string, std::size_t> byCaseKey;
    for (const CountryEntity& entity : entities) {
        for (const std::string& token : entity.prefixTokens) {
            const std::optional<std::string> text = read(token);
            if (!text) continue;
            const auto [found, added] = byCaseKey.emplace(CaseKey(*text), claims.size());
            if (added) claims.push_back({*text, {}});
            AddClaimant(claims[found->second].owners, entity);
        }
    }
    return claims;
}

// What becomes of a text that entities of several DXCC numbers claim.
enum class SharedClaim { OneRowPerOwner, LeftOut };

// Fills table with (text, cid) rows, for each text that read finds, and
// notes the conflicts among them. Alias keeps one row per DXCC number, so
// that the resolver can call a shared prefix ambiguous. Exact holds only
// calls with a single owner: the resolver trusts an Exact row without
// further checks, and for an ambiguous call Alias answers.
void FillClaims(jet::Table& table, const std::vector<CountryEntity>& entities, TokenReader read, SharedClaim shared,
                std::vector<PrefixConflict>& conflicts) {
    for (const Claim& claim : CollectClaims(entities, read)) {
        if (claim.owners.size() > 1) {
            PrefixConflict& conflict = conflicts.emplace_back(PrefixConflict{claim.text, {}});
            for (const CountryEntity* owner : claim.owners) {
                conflict.owners.push_back({owner->primaryPrefix, owner->dxcc});
            }
            if (shared == SharedClaim::LeftOut) continue;
        }
        for (const CountryEntity* owner : claim.owners) table.rows.push_back({claim.text, owner->primaryPrefix});
    }
}

}  // namespace

std::optional<std::string> AliasFromToken(std::string_view token) {
    const bool exactCall = token.starts_with('=');
    if (exactCall) token.remove_prefix(1);
    // Markers go first: a position override holds a slash of its own.
    std::string alias = RemoveOverrides(token);
    if (alias.empty() || (exactCall && alias.find('/') == std::string::npos)) return std::nullopt;
    return alias;
}

std::optional<std::string> ExactCallFromToken(std::string_view token) {
    if (!token.starts_with('=')) return std::nullopt;
    std::string call = RemoveOverrides(token.substr(1));
    if (call.empty()) return std::nullopt;
    return call;
}

LookupDatabaseContent BuildLookupDatabaseContent(const std::vector<CountryEntity>& entities) {
    if (entities.empty()) throw CountryFileError("the country file holds no entity");
    LookupDatabaseContent content;
    content.countries = CountryTable(entities);
    content.aliases = jet::Table{schema::alias::kTable,
                                 {{schema::alias::kPrefix, jet::ColumnType::Text},
                                  {schema::alias::kCountryId, jet::ColumnType::Text}}};
    FillClaims(content.aliases, entities, AliasFromToken, SharedClaim::OneRowPerOwner, content.conflicts);
    content.exactCalls = jet::Table{schema::exact::kTable,
                                    {{schema::exact::kCall, jet::ColumnType::Text},
                                     {schema::exact::kCountryId, jet::ColumnType::Text}}};
    FillClaims(content.exactCalls, entities, ExactCallFromToken, SharedClaim::LeftOut, content.exactConflicts);
    return content;
}

}  // namespace kestrane::countryfile
