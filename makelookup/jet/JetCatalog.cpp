#include "JetCatalog.h"

namespace kestrane::jet {

namespace {

constexpr std::int32_t kTableObjectType = 1;
constexpr std::uint32_t kSystemObjectFlags = 0x80000002u;

}  // namespace

std::vector<Row> CatalogRows(const std::vector<CatalogEntry>& entries) {
    std::vector<Row> rows;
    for (const CatalogEntry& entry : entries) {
        const auto flags = static_cast<std::int32_t>(entry.isSystem ? kSystemObjectFlags : 0u);
        rows.push_back(Row{static_cast<std::int32_t>(entry.definitionPage), entry.name, kTableObjectType,
                           flags, std::monostate{}});
    }
    return rows;
}

StoredTable CatalogTable(const std::vector<Row>& rows) {
    StoredTable table;
    table.name = kCatalogTableName;
    table.isSystem = true;
    table.columns = {{"Id", StoredType::LongInteger},
                     {"Name", StoredType::Text},
                     {"Type", StoredType::LongInteger},
                     {"Flags", StoredType::LongInteger},
                     {"LvProp", StoredType::LongBinary}};
    table.rows = rows;
    return table;
}

}  // namespace kestrane::jet
