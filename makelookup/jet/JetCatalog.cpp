/*
 * Builds the catalog as an ordinary Table value, one row per entry in the order given, with its
 * columns declared first.
 */
#include "JetCatalog.h"

namespace kestrane::jet {

namespace {

constexpr std::int32_t kTableObjectType = 1;
constexpr std::uint32_t kSystemObjectFlags = 0x80000002u;

}  // namespace

Table CatalogTable(const std::vector<CatalogEntry>& entries) {
    Table table{kCatalogTableName,
                {{"Id", ColumnType::LongInteger},
                 {"Name", ColumnType::Text},
                 {"Type", ColumnType::LongInteger},
                 {"Flags", ColumnType::LongInteger},
                 {"LvProp", ColumnType::LongBinary}}};
    for (const CatalogEntry& entry : entries) {
        // 0x80000002 exceeds the signed range, so the cast keeps its bits and the cell holds
        // -2147483646.
        const auto flags = static_cast<std::int32_t>(entry.isSystem ? kSystemObjectFlags : 0u);
        // Cells must follow the column order declared above; the monostate fills LvProp.
        table.rows.push_back(Row{static_cast<std::int32_t>(entry.definitionPage), entry.name, kTableObjectType,
                                 flags, std::monostate{}});
    }
    return table;
}

}  // namespace kestrane::jet
