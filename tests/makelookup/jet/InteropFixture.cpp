// Writes the database that the independent reader in interop/ checks, and
// beside it expected.json: the same tables as JSON, where each text
// character is the Latin-1 code point of the byte that was written.
//
// Usage: jet_interop_fixture OUTPUT_FOLDER

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <variant>
#include <vector>

#include "JetTestTables.h"
#include "JetWriter.h"

namespace {

using kestrane::jet::Cell;
using kestrane::jet::ColumnType;
using kestrane::jet::Table;

// The result is pure ASCII whatever the bytes. Quotes, backslashes, control bytes and all from
// 0x7F up become an escape with four hex digits: byte 0xE9 is written as 00e9, the code point of
// the same value.
std::string JsonString(const std::string& latin1) {
    std::string out = "\"";
    for (char c : latin1) {
        // char may be signed; without the cast, 0xE9 could turn negative and be escaped as a
        // different number.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out.push_back(c);
        } else {
            // An escape takes six characters and the closing zero, so eight bytes are enough.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        }
    }
    return out + "\"";
}

std::string JsonCell(const Cell& cell) {
    if (const auto* text = std::get_if<std::string>(&cell)) return JsonString(*text);
    if (const auto* number = std::get_if<std::int32_t>(&cell)) return std::to_string(*number);
    // What holds neither text nor number is Null. An empty text was handled above and stays "", so
    // the reader can tell the two apart.
    return "null";
}

void WriteTableJson(std::ostream& out, const Table& table) {
    out << "{\"name\":" << JsonString(table.name) << ",\"columns\":[";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const char* type = table.columns[i].type == ColumnType::Text ? "text" : "long";
        out << (i ? "," : "") << "{\"name\":" << JsonString(table.columns[i].name) << ",\"type\":\"" << type << "\"}";
    }
    out << "],\"rows\":[";
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        out << (r ? "," : "") << "[";
        for (std::size_t c = 0; c < table.rows[r].size(); ++c) out << (c ? "," : "") << JsonCell(table.rows[r][c]);
        out << "]";
    }
    out << "]}";
}

std::vector<Table> InteropTables() {
    using namespace kestrane::testing;
    // Empty has columns but no rows, and the second row of OnlyNumbers is a Null in the only
    // column.
    return {
        MixedTable("Generated", GeneratedRows(30000, 10)),
        MixedTable("BeyondInlineUsageMap", GeneratedRows(12000, 240)),
        MixedTable("Latin1", Latin1Rows()),
        MixedTable("Quotes", QuotedTextRows()),
        MixedTable("Numbers", LongIntegerEdgeRows()),
        MixedTable("Nulls", NullRows()),
        MixedTable("Empty", {}),
        Table{"OnlyNumbers", {{"A", ColumnType::LongInteger}}, {{std::int32_t{7}}, {Cell{}}}},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: jet_interop_fixture OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        const std::string folder = argv[1];
        const std::vector<Table> tables = InteropTables();
        // Both files are written from the same tables, so they can differ only through the
        // writers. The folder must exist already.
        kestrane::jet::WriteJet4Database(folder + "/interop.mdb", tables);
        std::ofstream json(folder + "/expected.json", std::ios::binary | std::ios::trunc);
        json << "[";
        for (std::size_t i = 0; i < tables.size(); ++i) {
            if (i) json << ",";
            WriteTableJson(json, tables[i]);
        }
        json << "]\n";
        // Stream errors persist, so this one check covers the opening and the writes above.
        if (!json) throw std::runtime_error("cannot write expected.json");
    } catch (const std::exception& error) {
        std::cerr << "jet_interop_fixture: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
