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
#include <string>
#include <vector>

#include "CountryCsv.h"
#include "JetWriter.h"

namespace kestrane::countryfile {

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
