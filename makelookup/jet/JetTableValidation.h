#pragma once

#include <vector>

#include "JetWriter.h"

namespace kestrane::jet {

// Checks what the file format and its readers require of the caller's
// tables, so that the writer never produces a file that reads back
// differently. Throws std::runtime_error naming the table, row and column:
//  - names: 1 to 64 bytes, no control characters and none of . ! ` [ ],
//    unique ignoring ASCII letter case; table names must not start with
//    "MSys", which marks the database's own tables;
//  - every table has at least one column;
//  - every row has one cell per column, of the column's type or NULL;
//  - text is at most 255 bytes.
void ValidateTables(const std::vector<Table>& tables);

}  // namespace kestrane::jet
