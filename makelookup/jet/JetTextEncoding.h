#pragma once

#include <string_view>

#include "JetBytes.h"

namespace kestrane::jet {

// Encodes Latin-1 text the way Jet 4 stores a Text value. Jet 4 text is
// UCS-2 little-endian; each Latin-1 byte is the code point of the same
// number. Text that has no NUL byte and is longer than two characters
// uses the "compressed unicode" form instead, which halves its size:
// the marker FF FE, then one byte per character (a 00 byte would switch
// to two-byte characters, which is why text with NUL stays uncompressed).
Bytes EncodeJet4Text(std::string_view latin1);

}  // namespace kestrane::jet
