/*
 * Supplies the rows for testing the Jet writer, each set aimed at one difficulty: volume, bytes
 * beyond ASCII, quotes and line breaks, the limits of 32-bit numbers, and Null beside empty
 * values. Each row holds text, number and text to fit the columns of MixedTable, with an empty
 * Cell as Null.
 */
#include "JetTestTables.h"

#include <climits>
#include <cstdint>

namespace kestrane::testing {

using jet::Cell;
using jet::ColumnType;
using jet::Row;

jet::Table MixedTable(std::string name, std::vector<Row> rows) {
    return jet::Table{std::move(name),
                      {{"Call", ColumnType::Text}, {"Dxcc", ColumnType::LongInteger}, {"Remark", ColumnType::Text}},
                      std::move(rows)};
}

std::vector<Row> GeneratedRows(int count, std::size_t remarkLength) {
    std::vector<Row> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string name = "C";
        name += std::to_string(i);  // not "C" + …: GCC 12 at -O3 warns falsely (-Wrestrict)
        Cell call = std::move(name);
        // Row 2 gets 2 * 7919 - 100000 = -84162 and row 3 a Null. With a 32-bit int the product
        // overflows once i exceeds 271181.
        Cell dxcc = (i % 7 == 3) ? Cell{} : Cell{static_cast<std::int32_t>(i * 7919 - 100000)};
        Cell remark = (i % 5 == 1) ? Cell{} : Cell{std::string(remarkLength, static_cast<char>('a' + i % 26))};
        rows.push_back({call, dxcc, remark});
    }
    return rows;
}

std::vector<Row> Latin1Rows() {
    std::vector<Row> rows;
    std::string all;
    for (int byte = 1; byte <= 255; ++byte) {
        rows.push_back({std::string(1, static_cast<char>(byte)), std::int32_t{byte}, Cell{}});
        all.push_back(static_cast<char>(byte));
    }
    // Number 0 sets this row apart from the single-byte rows, numbered 1 to 255.
    rows.push_back({all, std::int32_t{0}, std::string("\xE9t\xE9 \xFF\xFE\xFF")});
    return rows;
}

std::vector<Row> QuotedTextRows() {
    std::vector<Row> rows;
    for (const char* text : {"\"", "\"\"", "'", "say \"hi\"", "a,b;c", "line\r\nbreak", "tab\there", "--", "or 1=1",
                             "\\", "ab", "abc", " lead and trail "}) {
        rows.push_back({std::string(text), std::int32_t{1}, std::string(text)});
    }
    return rows;
}

std::vector<Row> LongIntegerEdgeRows() {
    std::vector<Row> rows;
    for (std::int32_t value :
         {INT32_MIN, INT32_MIN + 1, -65536, -256, -1, 0, 1, 255, 256, 65535, INT32_MAX - 1, INT32_MAX}) {
        rows.push_back({std::to_string(value), value, Cell{}});
    }
    return rows;
}

std::vector<Row> NullRows() {
    // Null and empty or zero values stand in neighbouring rows, so a writer that mixed them up
    // would be noticed.
    return {
        {Cell{}, Cell{}, Cell{}},
        {std::string(), std::int32_t{0}, std::string()},
        {Cell{}, std::int32_t{5}, std::string("x")},
        {std::string("y"), Cell{}, Cell{}},
    };
}

}  // namespace kestrane::testing
