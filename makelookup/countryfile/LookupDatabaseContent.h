#pragma once

// Turns the entities of a country file into the content of a lookup
// database, its three tables (the names are LookupSchema.h's):
//   C_List  CID (Text)   the entity's primary prefix, "*" included
//           ADIF (Long)  its DXCC number
//           Name (Text)  its name
//   Alias   pfx (Text)   a prefix, or an exact call with a slash
//           cid (Text)   the CID of the entity that it belongs to
//   Exact   call (Text)  an exact call ("=" in the prefix list), slash or not
//           cid (Text)   the CID of the entity that it belongs to
// An exact call with a slash stays in Alias as well, so that a program
// that does not know table Exact answers for it as before.
// A pfx or call that several entities list with the same DXCC number
// becomes one row, owned by the entity whose primary prefix has no "*"
// when there is one (a "*" entity is only part of another entity), else by
// the first. A pfx listed with different DXCC numbers keeps one row per
// number and is reported as a conflict; the resolver then calls it
// ambiguous. An exact call listed with different DXCC numbers is left out
// of Exact and reported: the resolver then answers for it from Alias.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CountryFile.h"
#include "JetWriter.h"

namespace kestrane::countryfile {

// A prefix-list token loses the country file's override markers first:
// (nn) CQ zone, [nn] ITU zone, <lat/lon> position, {cc} continent and
// ~tz~ UTC offset. An opened marker that never closes ends the token.

// The Alias pfx that a prefix-list token yields: a prefix as it stands, an
// exact call ("=" in front) only when it contains a slash. The resolver
// treats every Alias row as a prefix, so an exact call without a slash,
// such as =AH6K for a mainland station, would capture AH6KO and every
// other call that starts with it. Nothing for a token that is empty once
// its markers are gone.
std::optional<std::string> AliasFromToken(std::string_view token);

// The Exact call that a prefix-list token yields: the call of an "=" token
// without its markers, slash or not. Nothing for a prefix or for a token
// that is empty once its markers are gone.
std::optional<std::string> ExactCallFromToken(std::string_view token);

struct PrefixOwner {
    std::string cid;
    std::int32_t dxcc = 0;
};

struct PrefixConflict {
    std::string prefixOrCall;
    std::vector<PrefixOwner> owners;  // one per DXCC number, in file order
};

struct LookupDatabaseContent {
    jet::Table countries;   // C_List
    jet::Table aliases;     // Alias
    jet::Table exactCalls;  // Exact
    std::vector<PrefixConflict> conflicts;
    std::vector<PrefixConflict> exactConflicts;  // left out of Exact
};

// Throws CountryFileError when there is no entity or two entities share a
// primary prefix.
LookupDatabaseContent BuildLookupDatabaseContent(const std::vector<CountryEntity>& entities);

}  // namespace kestrane::countryfile
