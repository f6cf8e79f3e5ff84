/*
 * Turns parsed entities into the rows of the C_List and Alias tables, plus a list of the prefixes
 * that more than one DXCC number claims. Prefixes are first grouped without regard to letter case,
 * then each group is reduced to one owner per DXCC number, and each owner becomes an Alias row.
 * The groups hold pointers into the caller's entity vector, so it must not change until the build
 * returns.
 */
#include "LookupTables.h"

#include <map>
#include <set>

#include "CountryFileError.h"
#include "PrefixToken.h"

namespace kestrane::countryfile {

namespace {

// The lookup engine compares text ignoring ASCII letter case, so prefixes
// that differ only in case are the same prefix.
std::string CaseKey(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

bool IsPartOfAnotherEntity(const CountryEntity& entity) { return entity.primaryPrefix.starts_with('*'); }

jet::Table CountryTable(const std::vector<CountryEntity>& entities) {
    jet::Table table{"C_List",
                     {{"CID", jet::ColumnType::Text}, {"ADIF", jet::ColumnType::LongInteger},
                      {"Name", jet::ColumnType::Text}},
                     {}};
    std::set<std::string> seen;
    for (const CountryEntity& entity : entities) {
        // A leading star is part of the key, so "*AB" and "AB" may both appear, while "ab" after
        // "AB" is refused.
        if (!seen.insert(CaseKey(entity.primaryPrefix)).second) {
            throw CountryFileError("line " + std::to_string(entity.line) + ": the primary prefix \"" +
                                   entity.primaryPrefix + "\" is used by an earlier entity too");
        }
        table.rows.push_back({entity.primaryPrefix, entity.dxcc, entity.name});
    }
    return table;
}

// Every pfx with the entities that list it, in file order.
struct PrefixClaims {
    std::vector<std::string> order;                     // case keys, first appearance first
    std::map<std::string, std::string> spelling;        // case key -> pfx as first written
    std::map<std::string, std::vector<const CountryEntity*>> claimants;
};

PrefixClaims CollectClaims(const std::vector<CountryEntity>& entities) {
    PrefixClaims claims;
    for (const CountryEntity& entity : entities) {
        for (const std::string& token : entity.prefixTokens) {
            const std::optional<std::string> pfx = AliasFromToken(token);
            // A token that yields no prefix is skipped, so an entity can have a C_List row and no
            // Alias row.
            if (!pfx) continue;
            const std::string key = CaseKey(*pfx);
            // emplace leaves an existing entry alone, so the first spelling wins and each key
            // enters the order once.
            if (claims.spelling.emplace(key, *pfx).second) claims.order.push_back(key);
            // An entity that lists a prefix twice is added twice here; OwnersByDxcc merges the
            // two, since their DXCC numbers are equal.
            claims.claimants[key].push_back(&entity);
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
        // The loop variable refers to the stored pointer, so a better claimant takes over the
        // earlier one's position. Claimants *A (number 1), B (number 2) and C (number 1) give the
        // owners C, B.
        for (const CountryEntity*& owner : owners) {
            if (owner->dxcc != claimant->dxcc) continue;
            sameNumber = true;
            if (IsPartOfAnotherEntity(*owner) && !IsPartOfAnotherEntity(*claimant)) owner = claimant;
        }
        if (!sameNumber) owners.push_back(claimant);
    }
    return owners;
}

}  // namespace

LookupTables BuildLookupTables(const std::vector<CountryEntity>& entities) {
    if (entities.empty()) throw CountryFileError("the country file holds no entity");
    LookupTables tables;
    tables.countries = CountryTable(entities);
    tables.aliases = jet::Table{"Alias", {{"pfx", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};

    const PrefixClaims claims = CollectClaims(entities);
    for (const std::string& key : claims.order) {
        const std::string& pfx = claims.spelling.at(key);
        const std::vector<const CountryEntity*> owners = OwnersByDxcc(claims.claimants.at(key));
        PrefixConflict conflict{pfx, {}};
        for (const CountryEntity* owner : owners) {
            tables.aliases.rows.push_back({pfx, owner->primaryPrefix});
            conflict.owners.push_back({owner->primaryPrefix, owner->dxcc});
        }
        // A conflict is only a report: the Alias rows of all its owners have been added above and
        // stay in the table.
        if (owners.size() > 1) tables.conflicts.push_back(std::move(conflict));
    }
    return tables;
}

}  // namespace kestrane::countryfile
