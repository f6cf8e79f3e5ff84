#pragma once

// Reads a Jet file back through libmdb, the reader that the lookup engine
// is built on, so that tests compare what was written with what a real
// reader sees.

#include <cstdint>
#include <string>
#include <vector>

#include "JetWriter.h"

namespace kestrane::testing {

struct LibmdbTable {
    std::vector<std::string> columnNames;
    std::vector<int> columnTypes;        // libmdb's type codes (4 Long Integer, 10 Text)
    std::uint32_t declaredRowCount = 0;  // from the table definition
    std::vector<jet::Row> rows;          // text converted back to Latin-1
};

// Throws std::runtime_error when libmdb cannot open the file or find the table.
LibmdbTable ReadTableWithLibmdb(const std::string& path, const std::string& tableName);

// The names of the user tables, as libmdb's catalog lists them.
std::vector<std::string> UserTableNamesWithLibmdb(const std::string& path);

}  // namespace kestrane::testing
