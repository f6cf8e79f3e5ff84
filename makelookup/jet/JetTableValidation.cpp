/*
 * Checks the caller's tables in order and throws at the first problem found. For each table the
 * name comes first, then the columns, then the rows, whose cells are judged against the columns.
 * The helpers receive or build a text saying where they are, which starts the error message.
 */
#include "JetTableValidation.h"

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "AsciiLetters.h"
#include "JetColumnLayout.h"

namespace kestrane::jet {

namespace {

constexpr std::size_t kMaxNameLength = 64;
constexpr std::string_view kForbiddenNameCharacters = ".!`[]";
// Upper case, because it is compared with a name that has been through UpperAscii.
constexpr std::string_view kSystemPrefix = "MSYS";

void CheckName(std::string_view name, const std::string& what) {
    if (name.empty() || name.size() > kMaxNameLength) {
        throw std::runtime_error(what + ": a name must have 1 to 64 characters");
    }
    for (char c : name) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || kForbiddenNameCharacters.find(c) != std::string_view::npos) {
            throw std::runtime_error(what + ": the name contains a character that Jet does not allow");
        }
    }
}

std::string TableWhat(const Table& table) { return "table \"" + table.name + "\""; }

void CheckColumns(const Table& table) {
    if (table.columns.empty()) throw std::runtime_error(TableWhat(table) + " has no columns");
    // The set is made anew for each table, so two tables may use the same column name. Within one
    // table "Id" and "ID" both become "ID", and the second insert fails.
    std::set<std::string> seen;
    for (const Column& column : table.columns) {
        const std::string what = TableWhat(table) + ", column \"" + column.name + "\"";
        CheckName(column.name, what);
        if (!seen.insert(UpperAscii(column.name)).second) throw std::runtime_error(what + " is there twice");
    }
}

void CheckCell(const Cell& cell, const Column& column, const std::string& what) {
    // NULL is accepted in a column of either type, so it is settled before the type is looked at.
    if (std::holds_alternative<std::monostate>(cell)) return;
    if (column.type == ColumnType::LongInteger) {
        if (!std::holds_alternative<std::int32_t>(cell)) {
            throw std::runtime_error(what + ": a Long Integer column needs a number or NULL");
        }
        return;
    }
    const auto* text = std::get_if<std::string>(&cell);
    if (text == nullptr) throw std::runtime_error(what + ": a Text column needs text or NULL");
    if (text->size() > kMaxTextBytes) throw std::runtime_error(what + ": text longer than 255 characters");
}

void CheckRows(const Table& table) {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const Row& row = table.rows[r];
        // Messages count rows from 1, so index 0 is reported as row 1.
        const std::string rowWhat = TableWhat(table) + ", row " + std::to_string(r + 1);
        // The count must match before the cell loop, which uses the same index for row and
        // table.columns.
        if (row.size() != table.columns.size()) {
            throw std::runtime_error(rowWhat + ": " + std::to_string(row.size()) + " cells for " +
                                     std::to_string(table.columns.size()) + " columns");
        }
        for (std::size_t c = 0; c < row.size(); ++c) {
            CheckCell(row[c], table.columns[c], rowWhat + ", column \"" + table.columns[c].name + "\"");
        }
    }
}

}  // namespace

void ValidateTables(const std::vector<Table>& tables) {
    // One set serves the whole list, since table names must be unique across the database.
    std::set<std::string> seen;
    for (const Table& table : tables) {
        CheckName(table.name, TableWhat(table));
        const std::string upper = UpperAscii(table.name);
        if (upper.starts_with(kSystemPrefix)) {
            throw std::runtime_error(TableWhat(table) + ": names starting with \"MSys\" are reserved");
        }
        if (!seen.insert(upper).second) throw std::runtime_error(TableWhat(table) + " is there twice");
        CheckColumns(table);
        CheckRows(table);
    }
}

}  // namespace kestrane::jet
