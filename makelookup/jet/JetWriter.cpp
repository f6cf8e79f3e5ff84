#include "JetWriter.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kestrane::jet {

namespace {

// File layout:
//   page 0            header (HeaderPage below)
//   page 1, 2         the catalog's map page and definition page
//   per caller table  map page, definition page, data pages, then the
//                     bitmap pages of its usage map if it needs any
//   last              the catalog's data pages (and bitmap pages): its rows
//                     name every table's definition page, known only now
constexpr std::size_t kPageSize = 4096;

using Page = std::array<std::uint8_t, kPageSize>;
using Bytes = std::vector<std::uint8_t>;

// Every multi-byte number in a Jet file is little-endian.
template <std::size_t Width, typename Buffer>
void Put(Buffer& out, std::size_t offset, std::uint32_t value) {
    for (std::size_t i = 0; i < Width; ++i) out.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t Width>
void Append(Bytes& out, std::uint32_t value) {
    for (std::size_t i = 0; i < Width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A row pointer as Jet stores it: the page number in the upper three bytes,
// the row's index on that page in the lowest byte.
std::uint32_t PageRowPointer(std::uint32_t page, std::uint8_t row) { return (page << 8) | row; }

// ---- Page 0, the database definition page. Layout (Jet 4):
//   0x00  1 byte    page type 0x00
//   0x01  3 bytes   01 00 00
//   0x04  16 bytes  format name "Standard Jet DB" and a NUL
//   0x14  4 bytes   format version: 1 = Jet 4
//   0x18  128 bytes masked with RC4 under the fixed key c7 da 39 6b; the
//                   offsets below are those of the unmasked bytes:
//     0x3C  2 bytes   code page of the database: 1252
//     0x3E  4 bytes   database key: 0 = pages are not encrypted (read
//                     unmasked, this would be garbage and every page
//                     would be decrypted with it)
//     0x42  40 bytes  password: none (zeros)
//     0x6E  2 bytes   collating sort order: 0x0409 "General"
//     0x72  8 bytes   creation date: zero
//   the rest of the page is zero.

constexpr std::string_view kFormatName = "Standard Jet DB";
constexpr std::uint32_t kJet4Version = 1;
constexpr std::uint16_t kCodePage1252 = 1252;
constexpr std::uint16_t kGeneralSortOrder = 0x0409;

// XORs data with the RC4 key stream of key; the same call masks and
// unmasks.
void ApplyRc4(std::span<const std::uint8_t> key, std::span<std::uint8_t> data) {
    std::array<std::uint8_t, 256> state{};
    std::iota(state.begin(), state.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        j = static_cast<std::uint8_t>(j + state[i] + key[i % key.size()]);
        std::swap(state[i], state[j]);
    }
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    for (std::uint8_t& byte : data) {
        x = static_cast<std::uint8_t>(x + 1);
        y = static_cast<std::uint8_t>(y + state[x]);
        std::swap(state[x], state[y]);
        byte ^= state[static_cast<std::uint8_t>(state[x] + state[y])];
    }
}

Page HeaderPage() {
    constexpr std::array<std::uint8_t, 4> kMaskKey{0xC7, 0xDA, 0x39, 0x6B};
    Page page{0x00, 0x01};
    std::copy(kFormatName.begin(), kFormatName.end(), page.begin() + 0x04);
    Put<4>(page, 0x14, kJet4Version);
    Put<2>(page, 0x3C, kCodePage1252);
    Put<2>(page, 0x6E, kGeneralSortOrder);
    ApplyRc4(kMaskKey, std::span<std::uint8_t>(page).subspan(0x18, 128));
    return page;
}

// ---- Data pages hold rows. Layout of a Jet 4 data page:
//   0x00  1 byte   page type 0x01
//   0x01  1 byte   0x01
//   0x02  2 bytes  free space left on the page
//   0x04  4 bytes  the owning table's definition page (readers skip a data
//                  page that names another table)
//   0x08  4 bytes  zero
//   0x0C  2 bytes  number of rows on the page
//   0x0E  2 bytes per row: the row's start offset on the page
// Rows are stored from the end of the page towards its start: row 0 ends
// at the page's last byte, row n ends where row n-1 begins.

constexpr std::size_t kFreeSpaceOffset = 0x02;
constexpr std::size_t kRowCountOffset = 0x0C;
constexpr std::size_t kRowTableOffset = 0x0E;
// Jet keeps at most 255 rows on a page: row pointers hold the row index in
// one byte.
constexpr std::size_t kMaxRowsPerPage = 255;

// Bit index of a bitmap, least significant bit of the first byte first: the
// order of null masks and usage maps alike.
void SetBit(std::uint8_t* bitmap, std::size_t index) {
    bitmap[index / 8] |= static_cast<std::uint8_t>(1u << (index % 8));
}

std::uint16_t Uint16At(const Page& page, std::size_t offset) {
    return static_cast<std::uint16_t>(page.at(offset) | (page.at(offset + 1) << 8));
}

Page EmptyDataPage(std::uint32_t owningDefinitionPage) {
    Page page{0x01, 0x01};
    Put<2>(page, kFreeSpaceOffset, kPageSize - kRowTableOffset);
    Put<4>(page, 0x04, owningDefinitionPage);
    return page;
}

// Stores row below the rows already on the page; false, and the page as it
// was, when the row and its offset entry do not fit.
bool AddRow(Page& page, const Bytes& row) {
    const std::size_t count = Uint16At(page, kRowCountOffset);
    const std::size_t freeSpace = Uint16At(page, kFreeSpaceOffset);
    if (count == kMaxRowsPerPage || row.size() + 2 > freeSpace) return false;
    const std::size_t rowEnd = count == 0 ? kPageSize : Uint16At(page, kRowTableOffset + 2 * (count - 1));
    const std::size_t rowStart = rowEnd - row.size();
    std::copy(row.begin(), row.end(), page.begin() + static_cast<std::ptrdiff_t>(rowStart));
    Put<2>(page, kRowTableOffset + 2 * count, static_cast<std::uint32_t>(rowStart));
    Put<2>(page, kRowCountOffset, static_cast<std::uint32_t>(count + 1));
    Put<2>(page, kFreeSpaceOffset, static_cast<std::uint32_t>(freeSpace - row.size() - 2));
    return true;
}

// ---- Rows. Where each column's value lives: fixed-length columns (Long
// Integer) sit one after the other after the row's column count;
// variable-length columns (Text, long values) are numbered in order and
// found through the row's offset table.
//
// Row layout, offsets from the row's first byte:
//   0       2 bytes  number of columns in the row
//   2       the fixed-length columns, in column order; a NULL Long Integer
//           still takes its 4 bytes (zeros)
//   ...     the variable-length values, in variable-index order; a NULL or
//           empty value takes no bytes
// and, only when the table has variable-length columns:
//   ...     2 bytes  end of the variable values (offset from row start)
//   ...     2 bytes per variable column: its start offset, LAST column first
//   ...     2 bytes  number of variable columns
// and always:
//   ...     null mask, (columns + 7) / 8 bytes: bit n (least significant bit
//           of the first byte first) is 1 when column n holds a value and
//           0 when it is NULL
// Readers find the offset table and the null mask from the row's end.

constexpr std::uint16_t kLongIntegerLength = 4;
// Jet 4 declares text lengths in bytes of UCS-2: 255 characters.
constexpr std::uint16_t kTextDeclaredLength = 510;
constexpr std::size_t kMaxTextBytes = 255;

bool IsFixed(ColumnType type) { return type == ColumnType::LongInteger; }

bool IsNull(const Cell& cell) { return std::holds_alternative<std::monostate>(cell); }

// Jet 4 text is UCS-2 little-endian; each Latin-1 byte is the code point of
// the same number. Text that has no NUL byte and is longer than two
// characters takes the "compressed unicode" form instead, which halves its
// size: the marker FF FE, then one byte per character (a 00 byte would
// switch to two-byte characters). Readers take a value of two bytes or
// fewer as plain UCS-2.
void AppendJet4Text(Bytes& out, std::string_view latin1) {
    const bool compressed = latin1.size() > 2 && latin1.find('\0') == std::string_view::npos;
    if (compressed) {
        out.push_back(0xFF);
        out.push_back(0xFE);
    }
    for (char c : latin1) {
        out.push_back(static_cast<std::uint8_t>(c));
        if (!compressed) out.push_back(0x00);
    }
}

// The cells must match the columns in number and type.
Bytes EncodeRow(const std::vector<Column>& columns, const Row& row) {
    Bytes out;
    Append<2>(out, static_cast<std::uint32_t>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!IsFixed(columns[c].type)) continue;
        // A NULL's bytes stay zero; the null mask says NULL.
        Append<4>(out, IsNull(row[c]) ? 0 : static_cast<std::uint32_t>(std::get<std::int32_t>(row[c])));
    }
    std::vector<std::uint32_t> variableStarts;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (IsFixed(columns[c].type)) continue;
        variableStarts.push_back(static_cast<std::uint32_t>(out.size()));
        if (const auto* text = std::get_if<std::string>(&row[c])) AppendJet4Text(out, *text);
    }
    if (!variableStarts.empty()) {
        Append<2>(out, static_cast<std::uint32_t>(out.size()));
        for (auto start = variableStarts.rbegin(); start != variableStarts.rend(); ++start) Append<2>(out, *start);
        Append<2>(out, static_cast<std::uint32_t>(variableStarts.size()));
    }
    const std::size_t maskStart = out.size();
    out.resize(maskStart + (columns.size() + 7) / 8, 0);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!IsNull(row[c])) SetBit(out.data() + maskStart, c);
    }
    return out;
}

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

// ---- A usage map lists the pages that belong to a table; readers visit
// exactly the data pages that it lists, so a map that misses a page loses
// that page's rows without any error. A table definition points at its
// map, which is stored as a row on a data page. Two kinds exist:
//
// Inline map (type 0), 64 bytes:
//   0   1 byte    map type 0x00
//   1   4 bytes   number of the first page that the bitmap describes
//   5   59 bytes  bitmap: bit i (least significant bit of byte 0 first) is
//                 set when page (first + i) belongs to the table
// so it can describe 472 consecutive pages.
//
// Reference map (type 1), 1 + 4 * n bytes:
//   0   1 byte    map type 0x01
//   1   4 bytes per entry: the number of a bitmap page (0 = none); entry k
//                 describes pages k * 32736 up to k * 32736 + 32735
// Bitmap page (page type 0x05):
//   0x00  1 byte  page type 0x05
//   0x01  1 byte  0x01
//   0x02  2 bytes zero
//   0x04  4092 bytes bitmap, bit i set when page (k * 32736 + i) belongs
//         to the table

constexpr std::size_t kInlineMapSize = 64;
constexpr std::size_t kInlineMapPageSpan = (kInlineMapSize - 5) * 8;  // 472
constexpr std::size_t kBitmapPageHeaderSize = 4;
constexpr std::size_t kBitmapPagePageSpan = (kPageSize - kBitmapPageHeaderSize) * 8;  // 32736

// A table's data pages are written back to back: pages first up to, not
// including, end.
struct PageRange {
    std::uint32_t first = 0;
    std::uint32_t end = 0;
};

// An empty range gives the map that lists no page: that is the free-space
// map, which lists pages with room for new rows (the written file is
// complete).
Bytes InlineMap(PageRange pages) {
    Bytes map{0x00};
    Append<4>(map, pages.first < pages.end ? pages.first : 0);  // a map of no page starts at page 0
    map.resize(kInlineMapSize, 0);
    for (std::uint32_t page = pages.first; page < pages.end; ++page) SetBit(map.data() + 5, page - pages.first);
    return map;
}

// Appends a bitmap page for each span of kBitmapPagePageSpan pages that
// holds some of the table's pages; entries of spans before them are 0.
Bytes ReferenceMap(PageRange pages, std::vector<Page>& image) {
    Bytes map{0x01};
    const std::size_t entries = (pages.end - 1) / kBitmapPagePageSpan + 1;
    for (std::size_t entry = 0; entry < entries; ++entry) {
        const std::size_t spanFirst = entry * kBitmapPagePageSpan;
        if (spanFirst + kBitmapPagePageSpan <= pages.first) {
            Append<4>(map, 0);
            continue;
        }
        Page bitmap{0x05, 0x01};
        const std::size_t from = std::max<std::size_t>(pages.first, spanFirst);
        const std::size_t to = std::min<std::size_t>(pages.end, spanFirst + kBitmapPagePageSpan);
        for (std::size_t page = from; page < to; ++page) {
            SetBit(bitmap.data() + kBitmapPageHeaderSize, page - spanFirst);
        }
        Append<4>(map, static_cast<std::uint32_t>(image.size()));
        image.push_back(bitmap);
    }
    return map;
}

// ---- A table definition page describes one table. Layout (Jet 4):
//   0x00  1 byte   page type 0x02
//   0x01  1 byte   0x01
//   0x02  2 bytes  free space left on the page
//   0x04  4 bytes  next definition page (0: this writer keeps the whole
//                  definition on one page)
//   0x08  4 bytes  length of the definition after these first 8 bytes
//   0x0C  4 bytes  zero
//   0x10  4 bytes  number of rows in the table (readers take the row count
//                  from here)
//   0x14  12 bytes autonumber state: zero
//   0x20  8 bytes  zero
//   0x28  1 byte   table type: 0x4E user table, 0x53 system table
//   0x29  2 bytes  highest number of columns a row can have
//   0x2B  2 bytes  number of variable-length columns
//   0x2D  2 bytes  number of columns
//   0x2F  4 bytes  number of logical indexes (0)
//   0x33  4 bytes  number of physical indexes (0)
//   0x37  4 bytes  row pointer of the usage map (page << 8 | row)
//   0x3B  4 bytes  row pointer of the free-space map
//   0x3F  one 25-byte descriptor per column:
//           0   1 byte   column type (see ColumnType)
//           1   4 bytes  zero
//           5   2 bytes  column number
//           7   2 bytes  variable-column index (offset-table position)
//           9   2 bytes  column number again (its position in the row)
//           11  2 bytes  text: sort order 0x0409 ("General"); else zero
//           13  2 bytes  zero
//           15  1 byte   flags: 0x01 fixed length, 0x02 updatable
//           16  1 byte   0x01 for text: values may use compressed unicode
//           17  4 bytes  zero
//           21  2 bytes  offset of a fixed-length column in the row
//           23  2 bytes  declared length in bytes (0 for long values)
//         then per column its name: 2-byte length in bytes, UCS-2 text
//         then 0xFFFF, the end of the (empty) list of long-value columns

constexpr std::size_t kColumnsStart = 0x3F;
constexpr std::uint8_t kFixedLengthFlag = 0x01;
constexpr std::uint8_t kUpdatableFlag = 0x02;
constexpr std::uint8_t kCompressedUnicodeFlag = 0x01;

// Everything after the fixed header: descriptors, names, end marker.
// Counts the variable-length columns on the way.
Bytes ColumnSection(const std::vector<Column>& columns, std::uint16_t& variableCount) {
    Bytes out;
    std::uint16_t fixedOffset = 0;
    variableCount = 0;
    for (std::size_t number = 0; number < columns.size(); ++number) {
        const ColumnType type = columns[number].type;
        const bool fixed = IsFixed(type);
        const bool text = type == ColumnType::Text;
        out.push_back(static_cast<std::uint8_t>(type));
        Append<4>(out, 0);
        Append<2>(out, static_cast<std::uint32_t>(number));
        Append<2>(out, fixed ? 0 : variableCount++);
        Append<2>(out, static_cast<std::uint32_t>(number));
        Append<2>(out, text ? kGeneralSortOrder : 0);
        Append<2>(out, 0);
        out.push_back(static_cast<std::uint8_t>(kUpdatableFlag | (fixed ? kFixedLengthFlag : 0)));
        out.push_back(text ? kCompressedUnicodeFlag : 0);
        Append<4>(out, 0);
        Append<2>(out, fixed ? fixedOffset : 0);
        // Long values (LongBinary) declare no length.
        Append<2>(out, fixed ? kLongIntegerLength : text ? kTextDeclaredLength : 0);
        if (fixed) fixedOffset = static_cast<std::uint16_t>(fixedOffset + kLongIntegerLength);
    }
    for (const Column& column : columns) {
        Append<2>(out, static_cast<std::uint32_t>(column.name.size() * 2));
        for (char c : column.name) Append<2>(out, static_cast<std::uint8_t>(c));
    }
    Append<2>(out, 0xFFFF);
    return out;
}

// Throws std::runtime_error when the definition does not fit on one page.
Page DefinitionPage(const Table& table, bool isSystem, std::uint32_t mapPage) {
    std::uint16_t variableCount = 0;
    const Bytes columns = ColumnSection(table.columns, variableCount);
    const std::size_t used = kColumnsStart + columns.size();
    if (used > kPageSize) {
        throw std::runtime_error("table \"" + table.name + "\" has too many columns for one definition page");
    }
    const auto columnCount = static_cast<std::uint32_t>(table.columns.size());

    Page page{0x02, 0x01};
    Put<2>(page, 0x02, static_cast<std::uint32_t>(kPageSize - used));
    Put<4>(page, 0x08, static_cast<std::uint32_t>(used - 8));
    Put<4>(page, 0x10, static_cast<std::uint32_t>(table.rows.size()));
    page[0x28] = isSystem ? 0x53 : 0x4E;  // table type: system, user
    Put<2>(page, 0x29, columnCount);
    Put<2>(page, 0x2B, variableCount);
    Put<2>(page, 0x2D, columnCount);
    Put<4>(page, 0x37, PageRowPointer(mapPage, 0));
    Put<4>(page, 0x3B, PageRowPointer(mapPage, 1));
    std::copy(columns.begin(), columns.end(), page.begin() + kColumnsStart);
    return page;
}

// ---- Tables. Each has two pages of its own besides its data: the
// definition page and a data page that holds the table's usage map (row 0)
// and free-space map (row 1). They are reserved before the table's data is
// written because the catalog's definition must sit on page 2 while its
// rows, which name every other table, can only be written last. The map
// page comes first, the definition page right after it; the definition
// page, which names the table, is what ReserveTablePages returns.
std::uint32_t ReserveTablePages(std::vector<Page>& image) {
    image.resize(image.size() + 2);
    return static_cast<std::uint32_t>(image.size() - 1);
}

// Appends the table's data pages (and bitmap pages, when its usage map
// needs them) to image and fills in its reserved pages; isSystem marks the
// catalog. Throws std::runtime_error naming the table and row when a text
// is too long or a row too large for a page.
void WriteTable(std::vector<Page>& image, const Table& table, std::uint32_t definitionPage, bool isSystem = false) {
    const auto firstDataPage = static_cast<std::uint32_t>(image.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        CheckTextLengths(table, i);
        const Bytes row = EncodeRow(table.columns, table.rows[i]);
        // Onto the table's last data page while it has room, else a new one.
        if (image.size() > firstDataPage && AddRow(image.back(), row)) continue;
        image.push_back(EmptyDataPage(definitionPage));
        if (!AddRow(image.back(), row)) {
            throw std::runtime_error(RowWhat(table, i) + ": the row is too large for a page");
        }
    }
    const PageRange dataPages{firstDataPage, static_cast<std::uint32_t>(image.size())};

    // A range wider than an inline map adds the bitmap pages of a reference
    // map to image.
    const bool fitsInline = dataPages.end - dataPages.first <= kInlineMapPageSpan;
    const Bytes usageMap = fitsInline ? InlineMap(dataPages) : ReferenceMap(dataPages, image);

    // Pages holding map rows belong to no table, so no reader mistakes
    // them for data.
    const std::uint32_t mapPage = definitionPage - 1;
    Page& maps = image.at(mapPage) = EmptyDataPage(0);
    AddRow(maps, usageMap);
    AddRow(maps, InlineMap({}));
    image.at(definitionPage) = DefinitionPage(table, isSystem, mapPage);
}

// ---- The catalog table "MSysObjects" lists every table of the database;
// its definition is always on page 2, where readers start. One row per
// table:
//   Id      Long Integer  the table's definition page (readers use the low
//                         24 bits)
//   Name    Text          the table's name
//   Type    Long Integer  1 = table
//   Flags   Long Integer  0x80000002 marks a system table, 0 a user table
//   LvProp  long value    design properties; NULL here
// Readers look the five columns up by name and need all of them.

constexpr std::int32_t kTableObjectType = 1;
constexpr auto kSystemObjectFlags = static_cast<std::int32_t>(0x80000002u);

Row CatalogRow(const std::string& name, std::uint32_t definitionPage, std::int32_t flags) {
    return {static_cast<std::int32_t>(definitionPage), name, kTableObjectType, flags, std::monostate{}};
}

std::vector<Page> RenderDatabase(const std::vector<Table>& tables) {
    std::vector<Page> image{HeaderPage()};
    const std::uint32_t catalogDefinition = ReserveTablePages(image);  // its definition lands on page 2
    Table catalog{"MSysObjects",
                  {{"Id", ColumnType::LongInteger},
                   {"Name", ColumnType::Text},
                   {"Type", ColumnType::LongInteger},
                   {"Flags", ColumnType::LongInteger},
                   {"LvProp", ColumnType::LongBinary}},
                  {CatalogRow("MSysObjects", catalogDefinition, kSystemObjectFlags)}};
    for (const Table& table : tables) {
        const std::uint32_t definitionPage = ReserveTablePages(image);
        WriteTable(image, table, definitionPage);
        catalog.rows.push_back(CatalogRow(table.name, definitionPage, 0));
    }
    WriteTable(image, catalog, catalogDefinition, true);
    return image;
}

}  // namespace

void WriteJet4Database(const std::string& path, const std::vector<Table>& tables) {
    PendingDatabaseFile file(path);
    WriteJet4Database(file, tables);
}

void WriteJet4Database(PendingDatabaseFile& file, const std::vector<Table>& tables) {
    const std::vector<Page> pages = RenderDatabase(tables);
    static_assert(sizeof(Page) == kPageSize, "pages lie back to back in the vector");
    file.Write(std::string_view(reinterpret_cast<const char*>(pages.data()), pages.size() * kPageSize));
    file.Replace();
}

}  // namespace kestrane::jet
