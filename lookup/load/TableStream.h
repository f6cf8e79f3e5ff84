#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TableData.h"

namespace kestrane::lookup {

// The answer that the table reader process sends back: either the tables it
// read or the reason why it could not read them. All numbers are
// little-endian; every text is a 32-bit length followed by its bytes.
//
//   answer  := "KTB1" u32 tableCount table*  |  "KER1" text
//   table   := text name, u32 columnCount (text name)*, u32 rowCount,
//              rowCount * columnCount cells
//   cell    := u8 0 (NULL)  |  u8 1 text
//
// The receiving side trusts nothing: DecodeTableAnswer checks every length
// and count against the bytes that are really there.

std::string EncodeReadFailure(std::string_view reason);

struct TableAnswer {
    std::vector<TableData> tables;
    std::string failure;  // not empty when the reader could not read the file
};

// Throws DatabaseError when the answer is malformed in any way.
TableAnswer DecodeTableAnswer(std::string_view answer);

// The tables are encoded one at a time, so that the reader can stop early
// when the answer grows past a limit: start with BeginTables, append each
// table, and patch the count with FinishTables.
std::string BeginTables();
void AppendTable(std::string& answer, const TableData& table);
void FinishTables(std::string& answer, std::size_t tableCount);

}  // namespace kestrane::lookup
