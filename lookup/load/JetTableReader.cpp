#include "JetTableReader.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include <mdbtools.h>

#include "DatabaseError.h"
#include "TableData.h"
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

// The bound reads of libmdb give NULL and empty text alike; cracking the row
// that mdb_fetch_row has just read tells them apart.
std::vector<bool> NullFlagsOfCurrentRow(MdbTableDef* table) {
    MdbHandle* mdb = table->entry->mdb;
    std::vector<bool> isNull(table->num_cols, false);
    int start = 0;
    size_t length = 0;
    if (table->cur_row == 0 || mdb_find_row(mdb, static_cast<int>(table->cur_row) - 1, &start, &length) != 0)
        throw DatabaseError("a row of table " + std::string(table->name) + " cannot be located");
    std::vector<MdbField> fields(table->num_cols);
    const int count = mdb_crack_row(table, start & kRowOffsetMask, length, fields.data());
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
        const int column = fields[i].colnum;
        if (column < 0 || column >= static_cast<int>(table->num_cols)) continue;
        // A yes/no column keeps its value in the null bit; it is never NULL.
        isNull[column] = fields[i].is_null && ColumnAt(table, column)->col_type != MDB_BOOL;
    }
    return isNull;
}

class BoundRow {
public:
    BoundRow(MdbTableDef* table, std::size_t bindSize)
        : buffers_(table->num_cols, std::vector<char>(bindSize + 1, '\0')), lengths_(table->num_cols, 0) {
        for (unsigned int i = 0; i < table->num_cols; ++i)
            mdb_bind_column(table, static_cast<int>(i) + 1, buffers_[i].data(), &lengths_[i]);
    }

    std::string Text(std::size_t column) const {
        const std::vector<char>& buffer = buffers_[column];
        std::size_t length = lengths_[column] < 0 ? 0 : static_cast<std::size_t>(lengths_[column]);
        if (length >= buffer.size()) length = buffer.size() - 1;
        return std::string(buffer.data(), length);
    }

private:
    std::vector<std::vector<char>> buffers_;
    std::vector<int> lengths_;
};

TableData ReadTable(MdbCatalogEntry* entry, std::size_t bindSize) {
    MdbTablePtr table(mdb_read_table(entry), mdb_free_tabledef);
    if (!table || !mdb_read_columns(table.get()))
        throw DatabaseError("the definition of table " + std::string(entry->object_name) + " cannot be read");
    TableData data;
    data.name = entry->object_name;
    for (unsigned int i = 0; i < table->num_cols; ++i) {
        const MdbColumn* column = ColumnAt(table.get(), i);
        data.columns.push_back(column->name);
    }
    if (data.columns.empty()) return data;
    BoundRow row(table.get(), bindSize);
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        const std::vector<bool> isNull = NullFlagsOfCurrentRow(table.get());
        for (unsigned int i = 0; i < table->num_cols; ++i) {
            if (isNull[i] || IsBinary(ColumnAt(table.get(), i)->col_type))
                data.cells.emplace_back(std::nullopt);
            else
                data.cells.emplace_back(row.Text(i));
        }
    }
    return data;
}

std::string ReadAllUserTables(MdbHandle* mdb, std::size_t answerLimit) {
    GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
    // Every database lists at least its own system tables.
    if (!catalog || catalog->len == 0) throw DatabaseError("its list of tables cannot be read");
    std::string answer = BeginTables();
    std::size_t tableCount = 0;
    for (guint i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (!entry || !mdb_is_user_table(entry)) continue;
        const TableData table = ReadTable(entry, mdb->bind_size);
        if (table.columns.empty()) continue;
        AppendTable(answer, table);
        ++tableCount;
        if (answer.size() > answerLimit) throw DatabaseError("its tables are too large to load");
    }
    FinishTables(answer, tableCount);
    return answer;
}

}  // namespace

void PrepareJetReaderEnvironment() {
    // Text comes out as single bytes: a character beyond Latin-1 becomes "?".
    setenv("MDBICONV", "ISO-8859-1", 1);
    // Jet 3 stores text in the writer's code page; reading it as Latin-1
    // keeps every byte as it was written.
    setenv("MDB_JET3_CHARSET", "ISO-8859-1", 1);
    unsetenv("MDBOPTS");
    unsetenv("MDBPATH");
}

std::string ReadJetTables(std::string& fileBytes, std::size_t answerLimit) {
    try {
        if (fileBytes.empty()) throw DatabaseError("the file is empty");
        MdbHandlePtr mdb(mdb_open_buffer(fileBytes.data(), fileBytes.size(), MDB_NOFLAGS), mdb_close);
        if (!mdb) throw DatabaseError("it is not a database file of a known version");
        mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
        mdb_set_shortdate_fmt(mdb.get(), "%Y-%m-%d");
        return ReadAllUserTables(mdb.get(), answerLimit);
    } catch (const DatabaseError& error) {
        return EncodeReadFailure(error.what());
    }
}

}  // namespace kestrane::lookup
