#include "JetTableReader.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <mdbtools.h>

#include "DatabaseError.h"
#include "TableStream.h"

namespace kestrane::lookup {
namespace {

using MdbHandlePtr = std::unique_ptr<MdbHandle, decltype(&mdb_close)>;
using MdbTablePtr = std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)>;

// Position of the row bits in a row offset; the high bits are flags.
constexpr int kRowOffsetMask = 0x1fff;

// Binary columns hold no text; the engine reports them as NULL.
bool IsBinary(int mdbType) { return mdbType == MDB_OLE || mdbType == MDB_BINARY; }

MdbColumn* ColumnAt(MdbTableDef* table, unsigned int index) {
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index));
}

// Which cells of the row that mdb_fetch_row has just read are NULL. The
// bound reads of libmdb give NULL and empty text alike; cracking the row
// tells them apart.
void ReadNullFlags(MdbTableDef* table, std::vector<MdbField>& fields, std::vector<bool>& isNull) {
    int start = 0;
    size_t length = 0;
    if (table->cur_row == 0 ||
        mdb_find_row(table->entry->mdb, static_cast<int>(table->cur_row) - 1, &start, &length) != 0)
        throw DatabaseError("a row of table " + std::string(table->name) + " cannot be located");
    std::fill(isNull.begin(), isNull.end(), false);
    const int count = mdb_crack_row(table, start & kRowOffsetMask, length, fields.data());
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
        const int column = fields[i].colnum;
        if (column < 0 || column >= static_cast<int>(table->num_cols)) continue;
        // A yes/no column keeps its value in the null bit; it is never NULL.
        isNull[column] = fields[i].is_null && ColumnAt(table, column)->col_type != MDB_BOOL;
    }
}

// Appends every row of table to answer and returns how many there are.
// Each column's text is bound to a buffer, reused from row to row.
std::size_t AppendRows(MdbTableDef* table, std::size_t bindSize, std::string& answer) {
    const unsigned int columnCount = table->num_cols;
    std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(bindSize + 1, '\0'));
    std::vector<int> lengths(columnCount, 0);
    for (unsigned int i = 0; i < columnCount; ++i)
        mdb_bind_column(table, static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);
    std::vector<MdbField> fields(columnCount);
    std::vector<bool> isNull(columnCount);
    std::size_t rowCount = 0;
    mdb_rewind_table(table);
    for (; mdb_fetch_row(table); ++rowCount) {
        ReadNullFlags(table, fields, isNull);
        for (unsigned int i = 0; i < columnCount; ++i) {
            const bool noText = isNull[i] || IsBinary(ColumnAt(table, i)->col_type);
            const std::size_t length = std::clamp(lengths[i], 0, static_cast<int>(bindSize));
            AppendCell(answer, noText ? Cell() : Cell(std::string_view(buffers[i].data(), length)));
        }
    }
    return rowCount;
}

// Appends the table to answer, unless it has no columns; false then.
bool AppendTableOf(MdbCatalogEntry* entry, std::size_t bindSize, std::string& answer) {
    MdbTablePtr table(mdb_read_table(entry), mdb_free_tabledef);
    if (!table || !mdb_read_columns(table.get()))
        throw DatabaseError("the definition of table " + std::string(entry->object_name) + " cannot be read");
    if (table->num_cols == 0) return false;
    std::vector<std::string> columns;
    for (unsigned int i = 0; i < table->num_cols; ++i) columns.emplace_back(ColumnAt(table.get(), i)->name);
    const std::size_t rowCountAt = AppendTableHead(answer, entry->object_name, columns);
    PatchCount(answer, rowCountAt, AppendRows(table.get(), bindSize, answer));
    return true;
}

std::string ReadAllUserTables(MdbHandle* mdb, std::size_t fileSize, std::size_t answerLimit) {
    GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
    // Every database lists at least its own system tables.
    if (!catalog || catalog->len == 0) throw DatabaseError("its list of tables cannot be read");
    std::string answer = BeginTables();
    // The tables' text is rarely larger than the file that holds it.
    answer.reserve(std::min(fileSize, answerLimit));
    std::size_t tableCount = 0;
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (!entry || !mdb_is_user_table(entry)) continue;
        if (AppendTableOf(entry, mdb->bind_size, answer)) ++tableCount;
        if (answer.size() > answerLimit) throw DatabaseError("its tables are too large to load");
    }
    PatchTableCount(answer, tableCount);
    return answer;
}

}  // namespace

std::string ReadJetTables(std::string& fileBytes, std::size_t answerLimit) {
    // Text comes out as single bytes: a character beyond Latin-1 becomes "?".
    setenv("MDBICONV", "ISO-8859-1", 1);
    // Jet 3 stores text in the writer's code page; reading it as Latin-1
    // keeps every byte as it was written.
    setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    unsetenv("MDBOPTS");
    unsetenv("MDBPATH");
    try {
        if (fileBytes.empty()) throw DatabaseError("the file is empty");
        MdbHandlePtr mdb(mdb_open_buffer(fileBytes.data(), fileBytes.size(), MDB_NOFLAGS), mdb_close);
        if (!mdb) throw DatabaseError("it is not a database file of a known version");
        mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
        mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d");
        return ReadAllUserTables(mdb.get(), fileBytes.size(), answerLimit);
    } catch (const DatabaseError& error) {
        return EncodeReadFailure(error.what());
    }
}

}  // namespace kestrane::lookup
