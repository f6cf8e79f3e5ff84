#pragma once

#include <string>

namespace kestrane {

enum class SourceKind { None, FixedRecord, CommaSeparated };

// The reader for a source log is chosen by its file name (the last part of
// the path), upper-cased: ".DAT" anywhere in it picks the fixed-record
// reader, otherwise ".TXT" anywhere picks the comma-separated one ("log.dat.txt"
// is a fixed-record log). Folder names never count.
SourceKind ClassifySource(const std::string& sourcePath);

}  // namespace kestrane
