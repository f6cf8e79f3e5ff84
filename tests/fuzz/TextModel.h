#pragma once

// A second, deliberately plain reading of a .TXT source, byte by byte, that
// the fuzzer compares with the block reader and the column splitter.
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::fuzz {

// The lines a run reads from these source bytes: the data ends at the first
// Ctrl-Z; lines end at LF; a final LF makes no further line; CRs are dropped.
// A source without bytes still gives one empty line.
std::vector<std::string> ModelLines(std::string_view source);

// The columns of one line, by the rules of the column list.
std::vector<std::string> ModelColumns(std::string_view line);

}  // namespace kestrane::fuzz
