#include "LookupDatabaseContent.h"

#include <map>
#include <set>

#include "AsciiLetters.h"
#include "CountryFileError.h"
#include "LookupSchema.h"
#include "PrefixToken.h"

namespace kestrane::countryfile {

namespace {

namespace schema = lookup::schema;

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

// A pfx (or exact call) as first written, with the entities that list it,
// in file order.
struct Claim {
    std::string text;
    std::vector<const CountryEntity*> claimants;
};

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
            claims[found->second].claimants.push_back(&entity);
        }
    }
    return claims;
}

// One owner per DXCC number, preferring an entity of its own over a part
// of another entity.
std::vector<const CountryEntity*> OwnersByDxcc(const std::vector<const CountryEntity*>& claimants) {
    std::vector<const CountryEntity*> owners;
    for (const CountryEntity* claimant : claimants) {
        bool sameNumber = false;
        for (const CountryEntity*& owner : owners) {
            if (owner->dxcc != claimant->dxcc) continue;
            sameNumber = true;
            if (IsPartOfAnotherEntity(*owner) && !IsPartOfAnotherEntity(*claimant)) owner = claimant;
        }
        if (!sameNumber) owners.push_back(claimant);
    }
    return owners;
}

PrefixConflict ConflictOf(const std::string& text, const std::vector<const CountryEntity*>& owners) {
    PrefixConflict conflict{text, {}};
    for (const CountryEntity* owner : owners) conflict.owners.push_back({owner->primaryPrefix, owner->dxcc});
    return conflict;
}

// Alias keeps one row per DXCC number, so that the resolver can call a
// shared prefix ambiguous.
void FillAliases(const std::vector<CountryEntity>& entities, LookupDatabaseContent& content) {
    content.aliases = jet::Table{schema::alias::kTable,
                                 {{schema::alias::kPrefix, jet::ColumnType::Text},
                                  {schema::alias::kCountryId, jet::ColumnType::Text}}};
    for (const Claim& claim : CollectClaims(entities, AliasFromToken)) {
        const std::vector<const CountryEntity*> owners = OwnersByDxcc(claim.claimants);
        for (const CountryEntity* owner : owners) content.aliases.rows.push_back({claim.text, owner->primaryPrefix});
        if (owners.size() > 1) content.conflicts.push_back(ConflictOf(claim.text, owners));
    }
}

// Exact holds only calls with a single owner: the resolver trusts an Exact
// row without further checks, and for an ambiguous call Alias answers.
void FillExactCalls(const std::vector<CountryEntity>& entities, LookupDatabaseContent& content) {
    content.exactCalls = jet::Table{schema::exact::kTable,
                                    {{schema::exact::kCall, jet::ColumnType::Text},
                                     {schema::exact::kCountryId, jet::ColumnType::Text}}};
    for (const Claim& claim : CollectClaims(entities, ExactCallFromToken)) {
        const std::vector<const CountryEntity*> owners = OwnersByDxcc(claim.claimants);
        if (owners.size() == 1) {
            content.exactCalls.rows.push_back({claim.text, owners.front()->primaryPrefix});
        } else {
            content.exactConflicts.push_back(ConflictOf(claim.text, owners));
        }
    }
}

}  // namespace

LookupDatabaseContent BuildLookupDatabaseContent(const std::vector<CountryEntity>& entities) {
    if (entities.empty()) throw CountryFileError("the country file holds no entity");
    LookupDatabaseContent content;
    content.countries = CountryTable(entities);
    FillAliases(entities, content);
    FillExactCalls(entities, content);
    return content;
}

}  // namespace kestrane::countryfile
