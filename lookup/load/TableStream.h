#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TableData.h"

namespace kestrane::lookup {

// The answer that the table reader process sends back: either the tables it
// read or the reason why it could not read them. All numbers are
// little-endian; every text is a 32-bit length followed by its bytes, and
// any text may be empty, a table's or a column's name too (a damaged file's
// column may have lost its name).
//
//   answer  := "KTB1" u32 tableCount table*  |  "KER1" text
//   table   := text name, u32 columnCount (text name)*, u32 rowCount,
//              rowCount * columnCount cells
//   cell    := u8 0 (NULL)  |  u8 1 text
//
// The receiving side trusts nothing: DecodeTableAnswer checks every length
// and count against the bytes that are really there.

std::string EncodeReadFailure(std::string_view reason);

// The tables of an answer; their cells view answer,
// which must outlive them. Throws DatabaseError with the reader's reason
// when the answer is a failure, and when it is malformed in any way.
std::vector<TableData> DecodeTableAnswer(std::string_view answer);

// The tables are encoded as the reader reads them, so that it can stop
// early when the answer grows past a limit: start with BeginTables; for each
// table append its head, then its cells row after row, and patch its row
// count; patch the table count at the end.
std::string BeginTables();
// Returns where the table's row count is, to be patched once it is known.
std::size_t AppendTableHead(std::string& answer, std::string_view name, const std::vector<std::string>& columns);
void AppendCell(std::string& answer, std::optional<std::string_view> cell);
void PatchCount(std::string& answer, std::size_t where, std::size_t count);
void PatchTableCount(std::string& answer, std::size_t tableCount);

}  // namespace kestrane::lookup
