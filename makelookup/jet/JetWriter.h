#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "PendingFile.h"

namespace kestrane::jet {

// Writes small Jet 4 (Access 2000) database files: tables of Text and Long
// Integer columns, NULLs included. Used to build lookup databases and test
// fixtures.

// Column types, by the codes that a table definition stores. LongBinary is
// the catalog's own: its LvProp column, which is always NULL here.
enum class ColumnType : std::uint8_t { LongInteger = 0x04, Text = 0x0A, LongBinary = 0x0B };

struct Column {
    Column(std::string_view columnName, ColumnType columnType) : name(columnName), type(columnType) {}

    std::string name;
    ColumnType type;
};

// std::monostate is NULL; a Text cell holds single bytes (Latin-1), at most
// 255 of them; a Long Integer cell holds any 32-bit value.
using Cell = std::variant<std::monostate, std::string, std::int32_t>;
using Row = std::vector<Cell>;

struct Table {
    Table() = default;
    Table(std::string_view tableName, std::vector<Column> tableColumns, std::vector<Row> tableRows = {})
        : name(tableName), columns(std::move(tableColumns)), rows(std::move(tableRows)) {}

    std::string name;
    std::vector<Column> columns;
    std::vector<Row> rows;
};

// A database on its way to its path (PendingFile.h): its pages go to a
// fresh temporary file beside it first, which then replaces the path, so a
// failed write never leaves a half-written database where a good one was.
using PendingDatabaseFile = PendingFile;

// Creates or replaces the file at path. The rows must have one cell per
// column, of the column's type or NULL. Throws std::runtime_error with a
// readable message that names the place (table, row, column) of a text
// longer than 255 characters, of a row too large for a page or of columns
// too many for one definition page, and the path when the file cannot be
// written.
void WriteJet4Database(const std::string& path, const std::vector<Table>& tables);
// The same into a file made beforehand, for a caller that must know where
// the unfinished database lies while it works.
void WriteJet4Database(PendingDatabaseFile& file, const std::vector<Table>& tables);

}  // namespace kestrane::jet
