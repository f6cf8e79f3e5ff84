#pragma once

#include <string>

namespace kestrane {

enum class SourceKind { None, FixedRecord, CommaSeparated };

// The reader for a source log is chosen by its full path, upper-cased:
// ".DAT" anywhere in it picks the fixed-record reader, otherwise ".TXT"
// anywhere picks the comma-separated one. A folder name counts too.
SourceKind ClassifySource(const std::string& sourcePath);

}  // namespace kestrane
