#include "JetWriter.h"

#include "JetCatalog.h"
#include "JetDatabaseImage.h"
#include "JetFileOutput.h"
#include "JetHeaderPage.h"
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
    const TablePages catalogPages = ReserveTablePages(image);  // its definition lands on page 2

    std::vector<CatalogEntry> entries{{kCatalogTableName, kCatalogDefinitionPage, true}};
    for (const Table& table : tables) {
        const TablePages pages = ReserveTablePages(image);
        WriteTable(image, table, pages);
        entries.push_back({table.name, pages.definitionPage, false});
    }

    WriteTable(image, CatalogTable(entries), catalogPages, true);
    return image;
}

}  // namespace

void WriteJet4Database(const std::string& path, const std::vector<Table>& tables) {
    PendingDatabaseFile file(path);
    WriteJet4Database(file, tables);
}

void WriteJet4Database(PendingDatabaseFile& file, const std::vector<Table>& tables) {
    file.Replace(RenderDatabase(tables).Pages());
}

}  // namespace kestrane::jet
