#pragma once

// A second, deliberately plain reading of a .TXT source, byte by byte, that
// the fuzzer compares with the block reader and the column splitter.
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::fuzz {

// The lines a run reads from these source bytes: a UTF-8 byte-order mark
// (EF BB BF) as the very first bytes is left out; the data ends at the first
// Ctrl-Z; lines end at LF; a final LF makes no further line; CRs are dropped.
// A source without bytes (or with nothing but the mark) still gives one
// empty line.
std::vector<std::string> ModelLines(std::string_view source);

// The columns of one line, by the rules of the column list.
std::vector<std::string> ModelColumns(std::string_view line);

}  // namespace kestrane::fuzz
