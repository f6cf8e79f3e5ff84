/*
 * Writes one table into the image in two steps. ReserveTablePages claims numbers for the map page
 * and the definition page, and WriteTable later appends the data pages and fills in both. The
 * reservation is needed because the pages refer to each other in a circle: data pages name the
 * definition, the definition points to the map, and the map lists the data pages.
 */
#include "JetTableWriter.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "JetColumnLayout.h"
#include "JetDataPage.h"
#include "JetRowEncoding.h"
#include "JetTableDefinition.h"
#include "JetUsageMap.h"

namespace kestrane::jet {

namespace {

// Pages holding map rows belong to no table, so no reader mistakes them
// for data.
constexpr std::uint32_t kNoOwningTable = 0;

std::string RowWhat(const Table& table, std::size_t index) {
    return "table \"" + table.name + "\", row " + std::to_string(index + 1);
}

// A Text column is declared 255 characters long; readers take no more.
void CheckTextLengths(const Table& table, std::size_t index) {
    const Row& row = table.rows[index];
    for (std::size_t c = 0; c < row.size(); ++c) {
        const auto* text = std::get_if<std::string>(&row[c]);
        if (text == nullptr || text->size() <= kMaxTextBytes) continue;
        throw std::runtime_error(RowWhat(table, index) + ", column \"" + table.columns[c].name +
                                 "\": text longer than 255 characters");
    }
}

// All rows are encoded and checked before AppendDataPages adds its first page, so a bad row throws
// with no data page of this table in the image.
std::vector<Bytes> EncodeRows(const Table& table) {
    const ColumnLayout layout = PlaceColumns(table.columns);
    std::vector<Bytes> rows;
    rows.reserve(table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        CheckTextLengths(table, i);
        rows.push_back(EncodeRow(layout, table.rows[i]));
        // PackRowsIntoPages depends on this limit: a larger row would not fit even an empty page.
        if (rows.back().size() > kMaxRowSize) {
            throw std::runtime_error(RowWhat(table, i) + ": the row is too large for a page");
        }
    }
    return rows;
}

// Returns the page numbers in row order; a table without rows gets no data pages and an empty
// list.
std::vector<std::uint32_t> AppendDataPages(DatabaseImage& image, const Table& table,
                                           std::uint32_t definitionPage) {
    std::vector<std::uint32_t> numbers;
    for (const std::vector<Bytes>& pageRows : PackRowsIntoPages(EncodeRows(table))) {
        numbers.push_back(image.Append(RenderDataPage(definitionPage, pageRows)));
    }
    return numbers;
}

}  // namespace

TablePages ReserveTablePages(DatabaseImage& image) {
    // A braced list is evaluated in order: the map page comes first.
    return {image.Reserve(), image.Reserve()};
}

void WriteTable(DatabaseImage& image, const Table& table, const TablePages& pages, bool isSystem) {
    const std::vector<std::uint32_t> dataPages = AppendDataPages(image, table, pages.definitionPage);
    // The order matters: the usage map becomes row 0 of the map page and the free-space map row 1,
    // the row numbers used in the pointers below. For map page 5 those pointers are 0x500 and
    // 0x501.
    const std::vector<Bytes> maps{BuildUsageMap(dataPages, image), EmptyUsageMap()};
    image.Set(pages.mapPage, RenderDataPage(kNoOwningTable, maps));

    const TableDefinitionFacts facts{.isSystem = isSystem,
                                     .usageMapPointer = PageRowPointer(pages.mapPage, 0),
                                     .freeSpaceMapPointer = PageRowPointer(pages.mapPage, 1)};
    image.Set(pages.definitionPage, RenderTableDefinition(table, facts));
}

}  // namespace kestrane::jet
