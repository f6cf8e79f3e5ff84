#pragma once

// Tables that the Jet writer tests write and read back, shared by the
// libmdb tests and the fixture for the independent reader.

#include <cstddef>
#include <string>
#include <vector>

#include "JetWriter.h"

namespace kestrane::testing {

// Columns Call (Text), Dxcc (Long Integer), Remark (Text).
jet::Table MixedTable(std::string name, std::vector<jet::Row> rows);

// Deterministic rows that vary text, sign and NULL placement; remarkLength
// sets the row size and so the number of rows per page.
std::vector<jet::Row> GeneratedRows(int count, std::size_t remarkLength);

// Every byte 1 to 255 alone and all of them in one value.
std::vector<jet::Row> Latin1Rows();

// Quotes, separators and statement-like text.
std::vector<jet::Row> QuotedTextRows();

// The edges of the 32-bit range and values around byte boundaries.
std::vector<jet::Row> LongIntegerEdgeRows();

// NULL in every position, next to empty text and zero.
std::vector<jet::Row> NullRows();

}  // namespace kestrane::testing
