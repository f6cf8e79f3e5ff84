#pragma once

#include <string>

namespace kestrane {

// Appends one code point as plain printable ASCII (0x20-0x7E):
// - printable ASCII stays as it is;
// - a letter of Windows-1252 or of Latin Extended-A becomes its base
//   letter (é -> e, Ł -> L), or the letters it is written with where it has
//   no single one (ß -> ss, Æ -> AE, Œ -> OE, Þ -> TH, Ĳ -> IJ);
// - a combining mark (U+0300-U+036F), which decomposed text puts after
//   its letter, is dropped;
// - anything else becomes "?", so that a reader sees where a character was.
void AppendAsciiFolded(std::string& out, char32_t codePoint);

}  // namespace kestrane
