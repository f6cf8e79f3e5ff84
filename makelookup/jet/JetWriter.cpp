#include "JetWriter.h"

#include <stdexcept>

#include "JetCatalog.h"
#include "JetDatabaseImage.h"
#include "JetFileOutput.h"
#include "JetHeaderPage.h"
#include "JetStoredTable.h"
#include "JetTableValidation.h"
#include "JetTableWriter.h"

namespace kestrane::jet {

namespace {

// File layout:
//   page 0            header (JetHeaderPage.h)
//   page 1, 2         the catalog's map page and definition page
//   per caller table  map page, definition page, data pages, then the
//                     bitmap pages of its usage map if it needs any
//   last              the catalog's data pages (and bitmap pages): its rows
//                     name every table's definition page, known only now
DatabaseImage RenderDatabase(const std::vector<Table>& tables) {
    DatabaseImage image;
    image.Append(RenderHeaderPage());
    const TablePages catalogPages = ReserveTablePages(image);
    if (catalogPages.definitionPage != kCatalogDefinitionPage) {
        throw std::logic_error("the catalog definition must be on page 2");
    }

    std::vector<CatalogEntry> entries{{kCatalogTableName, kCatalogDefinitionPage, true}};
    for (const Table& table : tables) {
        const TablePages pages = ReserveTablePages(image);
        WriteTable(image, ToStoredTable(table), pages);
        entries.push_back({table.name, pages.definitionPage, false});
    }

    const std::vector<Row> catalogRows = CatalogRows(entries);
    WriteTable(image, CatalogTable(catalogRows), catalogPages);
    return image;
}

}  // namespace

void WriteJet4Database(const std::string& path, const std::vector<Table>& tables) {
    // Malformed tables are refused before any file is made.
    ValidateTables(tables);
    PendingDatabaseFile file(path);
    file.Replace(RenderDatabase(tables).Pages());
}

void WriteJet4Database(PendingDatabaseFile& file, const std::vector<Table>& tables) {
    ValidateTables(tables);
    file.Replace(RenderDatabase(tables).Pages());
}

}  // namespace kestrane::jet
