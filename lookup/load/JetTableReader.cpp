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

// One row of a table as libmdb reads it: each column's text bound to a
// buffer, and whether it is NULL. The buffers are reused from row to row.
class CurrentRow {
public:
    CurrentRow(MdbTableDef* table, std::size_t bindSize)
        : table_(table),
          buffers_(table->num_cols, std::vector<char>(bindSize + 1, '\0')),
          lengths_(table->num_cols, 0),
          fields_(table->num_cols),
          isNull_(table->num_cols, false) {
        for (unsigned int i = 0; i < table->num_cols; ++i)
            mdb_bind_column(table, static_cast<int>(i) + 1, buffers_[i].data(), &lengths_[i]);
    }

    bool Fetch() {
        if (!mdb_fetch_row(table_)) return false;
        ReadNullFlags();
        return true;
    }

    // The column's text; nothing when it is NULL or holds no text.
    std::optional<std::string_view> Cell(std::size_t column) const {
        if (isNull_[column] || IsBinary(ColumnAt(table_, static_cast<unsigned int>(column))->col_type))
            return std::nullopt;
        const std::vector<char>& buffer = buffers_[column];
        std::size_t length = lengths_[column] < 0 ? 0 : static_cast<std::size_t>(lengths_[column]);
        if (length >= buffer.size()) length = buffer.size() - 1;
        return std::string_view(buffer.data(), length);
    }

private:
    // The bound reads of libmdb give NULL and empty text alike; cracking the
    // row that mdb_fetch_row has just read tells them apart.
    void ReadNullFlags() {
        int start = 0;
        size_t length = 0;
        if (table_->cur_row == 0 ||
            mdb_find_row(table_->entry->mdb, static_cast<int>(table_->cur_row) - 1, &start, &length) != 0)
            throw DatabaseError("a row of table " + std::string(table_->name) + " cannot be located");
        std::fill(isNull_.begin(), isNull_.end(), false);
        const int count = mdb_crack_row(table_, start & kRowOffsetMask, length, fields_.data());
        for (int i = 0; i < count && i < static_cast<int>(fields_.size()); ++i) {
            const int column = fields_[i].colnum;
            if (column < 0 || column >= static_cast<int>(table_->num_cols)) continue;
            // A yes/no column keeps its value in the null bit; it is never NULL.
            isNull_[column] = fields_[i].is_null && ColumnAt(table_, column)->col_type != MDB_BOOL;
        }
    }

    MdbTableDef* table_;
    std::vector<std::vector<char>> buffers_;
    std::vector<int> lengths_;
    std::vector<MdbField> fields_;
    std::vector<bool> isNull_;
};

// Appends the table to answer, unless it has no columns; false then.
bool AppendTableOf(MdbCatalogEntry* entry, std::size_t bindSize, std::string& answer) {
    MdbTablePtr table(mdb_read_table(entry), mdb_free_tabledef);
    if (!table || !mdb_read_columns(table.get()))
        throw DatabaseError("the definition of table " + std::string(entry->object_name) + " cannot be read");
    if (table->num_cols == 0) return false;
    std::vector<std::string> columns;
    for (unsigned int i = 0; i < table->num_cols; ++i) columns.emplace_back(ColumnAt(table.get(), i)->name);
    const std::size_t rowCountAt = AppendTableHead(answer, entry->object_name, columns);
    CurrentRow row(table.get(), bindSize);
    std::size_t rowCount = 0;
    mdb_rewind_table(table.get());
    for (; row.Fetch(); ++rowCount) {
        for (std::size_t i = 0; i < columns.size(); ++i) AppendCell(answer, row.Cell(i));
    }
    PatchCount(answer, rowCountAt, rowCount);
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
        return ReadAllUserTables(mdb.get(), fileBytes.size(), answerLimit);
    } catch (const DatabaseError& error) {
        return EncodeReadFailure(error.what());
    }
}

}  // namespace kestrane::lookup
