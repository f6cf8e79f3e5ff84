/*
 * Turns the tables of a Jet file into plain rows and names that tests can compare. Both public
 * functions start with Open, which loads the catalog that finding and listing tables depend on.
 * Reading a table binds one text buffer per column, then fetches row by row and converts the
 * buffers into cells. The NULL flags come from a second look at the raw row, because bound text
 * cannot tell NULL from empty text.
 */
#include "LibmdbReader.h"

#include <memory>
#include <stdexcept>

#include <mdbtools.h>

namespace kestrane::testing {

namespace {

// The low 13 bits of a row's start are its offset in the page; the bits above are flags. For
// example, 0x4FA0 becomes 0x0FA0.
constexpr int kOffsetMask = 0x1FFF;

struct HandleCloser {
    void operator()(MdbHandle* handle) const { mdb_close(handle); }
};
struct TableFreer {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using HandlePtr = std::unique_ptr<MdbHandle, HandleCloser>;
using TablePtr = std::unique_ptr<MdbTableDef, TableFreer>;

HandlePtr Open(const std::string& path) {
    // Owned from the start, so the handle is closed if reading the catalog throws.
    HandlePtr handle(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!handle) throw std::runtime_error("libmdb cannot open " + path);
    if (!mdb_read_catalog(handle.get(), MDB_TABLE)) throw std::runtime_error("libmdb cannot read the catalog");
    return handle;
}

// The entries belong to the handle and are valid only while it is open.
std::vector<MdbCatalogEntry*> TableEntries(MdbHandle* handle) {
    std::vector<MdbCatalogEntry*> entries;
    for (unsigned i = 0; i < handle->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(handle->catalog, i));
        if (entry->object_type == MDB_TABLE) entries.push_back(entry);
    }
    return entries;
}

// libmdb hands text out as UTF-8; the writer's text is Latin-1.
std::string Utf8ToLatin1(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
        } else if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size() && lead <= 0xC3) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            out.push_back(static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F)));
        } else {
            throw std::runtime_error("libmdb returned a character outside Latin-1");
        }
    }
    return out;
}

// Call directly after a successful fetch: cur_row then already points past the fetched row, hence
// the minus one.
std::vector<bool> NullFlagsOfCurrentRow(MdbTableDef* table) {
    MdbHandle* handle = table->entry->mdb;
    int start = 0;
    size_t length = 0;
    if (mdb_find_row(handle, static_cast<int>(table->cur_row) - 1, &start, &length) != 0) {
        throw std::runtime_error("libmdb cannot find the current row");
    }
    std::vector<MdbField> fields(table->num_cols);
    mdb_crack_row(table, start & kOffsetMask, length, fields.data());
    std::vector<bool> nulls(table->num_cols);
    // Cracked fields need not come in column order, so each flag is stored under its column
    // number.
    for (unsigned i = 0; i < table->num_cols; ++i) nulls[fields[i].colnum] = fields[i].is_null != 0;
    return nulls;
}

jet::Cell ToCell(const MdbColumn* column, const std::vector<char>& bound, bool isNull) {
    // Comes first because a NULL number has no digits for std::stol to parse.
    if (isNull) return std::monostate{};
    const std::string text(bound.data());
    if (column->col_type == MDB_LONGINT) return static_cast<std::int32_t>(std::stol(text));
    return Utf8ToLatin1(text);
}

}  // namespace

LibmdbTable ReadTableWithLibmdb(const std::string& path, const std::string& tableName) {
    HandlePtr handle = Open(path);
    TablePtr table(mdb_read_table_by_name(handle.get(), const_cast<char*>(tableName.c_str()), MDB_TABLE));
    if (!table) throw std::runtime_error("libmdb finds no table " + tableName);
    mdb_read_columns(table.get());

    LibmdbTable result;
    result.declaredRowCount = table->num_rows;
    // Sized once and never resized, since libmdb keeps pointers into these buffers between
    // fetches.
    std::vector<std::vector<char>> bound(table->num_cols, std::vector<char>(MDB_BIND_SIZE));
    std::vector<const MdbColumn*> columns;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
        columns.push_back(column);
        result.columnNames.emplace_back(column->name);
        result.columnTypes.push_back(column->col_type);
        mdb_bind_column(table.get(), static_cast<int>(i + 1), bound[i].data(), nullptr);
    }
    mdb_rewind_table(table.get());
    // Each fetch overwrites the same buffers, so a row is converted before the next one is
    // fetched.
    while (mdb_fetch_row(table.get())) {
        const std::vector<bool> nulls = NullFlagsOfCurrentRow(table.get());
        jet::Row row;
        for (unsigned i = 0; i < table->num_cols; ++i) row.push_back(ToCell(columns[i], bound[i], nulls[i]));
        result.rows.push_back(std::move(row));
    }
    return result;
}

std::vector<std::string> UserTableNamesWithLibmdb(const std::string& path) {
    HandlePtr handle = Open(path);
    std::vector<std::string> names;
    for (MdbCatalogEntry* entry : TableEntries(handle.get())) {
        // Leaves out the system tables that the catalog also holds.
        if (mdb_is_user_table(entry)) names.emplace_back(entry->object_name);
    }
    return names;
}

}  // namespace kestrane::testing
