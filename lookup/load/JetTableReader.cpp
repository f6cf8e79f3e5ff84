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

MdbColumn* ColumnAt(const MdbTableDef* table, unsigned int index) {
    return static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index));
}

// The cells of the row that mdb_fetch_row has just read, by column; nullptr
// for a column that a damaged row lacks. Cracking the row again tells NULL from empty
// text, which libmdb's bound reads give alike, and shows where each text is.
void CrackRow(MdbTableDef* table, std::vector<MdbField>& fields, std::vector<const MdbField*>& byColumn) {
    int start = 0;
    size_t length = 0;
    if (table->cur_row == 0 ||
        mdb_find_row(table->entry->mdb, static_cast<int>(table->cur_row) - 1, &start, &length) != 0)
        throw DatabaseError("a row of table " + std::string(table->name) + " cannot be located");
    std::fill(byColumn.begin(), byColumn.end(), nullptr);
    const int count = mdb_crack_row(table, start & kRowOffsetMask, length, fields.data());
    for (int i = 0; i < count && i < static_cast<int>(fields.size()); ++i) {
        const int column = fields[i].colnum;
        if (column >= 0 && column < static_cast<int>(table->num_cols)) byColumn[column] = &fields[i];
    }
}

// The bytes of a text cell on the page that holds its row.
std::string_view StoredText(const MdbTableDef* table, const MdbField& field) {
    const MdbHandle* mdb = table->entry->mdb;
    const std::string_view page(reinterpret_cast<const char*>(mdb->pg_buf), mdb->fmt->pg_size);
    if (field.start < 0 || field.siz < 0 || static_cast<std::size_t>(field.start) > page.size() ||
        static_cast<std::size_t>(field.siz) > page.size() - static_cast<std::size_t>(field.start))
        throw DatabaseError("a text of table " + std::string(table->name) + " lies outside its page");
    return page.substr(static_cast<std::size_t>(field.start), static_cast<std::size_t>(field.siz));
}

// A cell's text, or nullopt for NULL. libmdb converts every type but text
// into the bound buffer; text is decoded from the row's own bytes, as libmdb
// would decode it, without its costly character set conversion.
Cell CellOf(const MdbTableDef* table, unsigned int column, const MdbField* field, std::string_view bound,
            std::string& text) {
    const int type = ColumnAt(table, column)->col_type;
    // A yes/no column keeps its value in the null bit; it is never NULL.
    // Nor is a column that a damaged row lacks: libmdb binds it as empty.
    const bool isNull = field && field->is_null && type != MDB_BOOL;
    if (isNull || IsBinary(type)) return std::nullopt;
    if (type != MDB_TEXT) return bound;
    text = field ? DecodeJetText(StoredText(table, *field), IS_JET3(table->entry->mdb)) : std::string();
    return text;
}

// Appends every row of table to answer and returns how many there are.
// Each column but text is bound to a buffer, reused from row to row.
std::size_t AppendRows(MdbTableDef* table, std::size_t bindSize, std::string& answer) {
    const unsigned int columnCount = table->num_cols;
    std::vector<std::vector<char>> buffers(columnCount, std::vector<char>(bindSize + 1, '\0'));
    std::vector<int> lengths(columnCount, 0);
    for (unsigned int i = 0; i < columnCount; ++i) {
        if (ColumnAt(table, i)->col_type == MDB_TEXT) continue;
        mdb_bind_column(table, static_cast<int>(i) + 1, buffers[i].data(), &lengths[i]);
    }
    std::vector<MdbField> fields(columnCount);
    std::vector<const MdbField*> byColumn(columnCount);
    std::string text;
    std::size_t rowCount = 0;
    mdb_rewind_table(table);
    for (; mdb_fetch_row(table); ++rowCount) {
        CrackRow(table, fields, byColumn);
        for (unsigned int i = 0; i < columnCount; ++i) {
            const std::size_t length = std::clamp(lengths[i], 0, static_cast<int>(bindSize));
            const std::string_view bound(buffers[i].data(), length);
            AppendCell(answer, CellOf(table, i, byColumn[i], bound, text));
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

std::string DecodeJetText(std::string_view stored, bool singleBytes) {
    std::string text;
    if (singleBytes) {
        text.assign(stored);
    } else {
        const auto byteAt = [stored](std::size_t i) { return static_cast<unsigned char>(stored[i]); };
        // "Compressed" text starts with FF FE; from there a 0 byte switches
        // between single bytes and byte pairs, starting with single bytes.
        const bool compressed = stored.size() >= 2 && byteAt(0) == 0xFF && byteAt(1) == 0xFE;
        bool singleByte = compressed;
        for (std::size_t i = compressed ? 2 : 0; i < stored.size();) {
            if (compressed && byteAt(i) == 0) {
                singleByte = !singleByte;
                ++i;
            } else if (singleByte) {
                // Single bytes run up to the next switch.
                const std::size_t end = std::min(stored.find('\0', i), stored.size());
                text.append(stored.substr(i, end - i));
                i = end;
            } else if (i + 1 < stored.size()) {
                // A UCS-2 unit, low byte first.
                text += byteAt(i + 1) == 0 ? stored[i] : '?';
                i += 2;
            } else {
                break;  // half a unit: libmdb drops it
            }
        }
    }
    // libmdb hands text out as a C string: it ends at the first NUL.
    text.resize(std::min(text.find('\0'), text.size()));
    return text;
}

std::string ReadJetTables(std::span<char> fileBytes, std::size_t answerLimit) {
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
