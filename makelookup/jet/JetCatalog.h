#pragma once

// The catalog table "MSysObjects" lists every table of the database; its
// definition is always on page 2, where readers start. One row per table:
//   Id      Long Integer  the table's definition page (readers use the low
//                         24 bits)
//   Name    Text          the table's name
//   Type    Long Integer  1 = table
//   Flags   Long Integer  0x80000002 marks a system table, 0 a user table
//   LvProp  long value    design properties; NULL here
// Readers look the five columns up by name and need all of them.

#include <cstdint>
#include <string>
#include <vector>

#include "JetWriter.h"

namespace kestrane::jet {

inline constexpr char kCatalogTableName[] = "MSysObjects";
inline constexpr std::uint32_t kCatalogDefinitionPage = 2;

struct CatalogEntry {
    std::string name;
    std::uint32_t definitionPage = 0;
    bool isSystem = false;
};

Table CatalogTable(const std::vector<CatalogEntry>& entries);

}  // namespace kestrane::jet
