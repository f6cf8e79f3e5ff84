#pragma once

// A second, deliberately plain reading of a .TXT source, byte by byte, that
// the fuzzer compares with the block reader and the column splitter.
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::fuzz {

// The lines a run reads from these source bytes: a UTF-8 byte-order mark
// (EF BB BF) as the very first bytes is left out; the data ends at the first
// Ctrl-Z that only bytes 0-32 follow, and every other Ctrl-Z is dropped;
// lines end at LF; CRs are dropped; lines of nothing but bytes 0-32 (the
// empty ones too) are no lines.
std::vector<std::string> ModelLines(std::string_view source);

// The columns of one line, by the rules of the column list.
std::vector<std::string> ModelColumns(std::string_view line);

}  // namespace kestrane::fuzz
