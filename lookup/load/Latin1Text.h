#pragma once

#include <string>
#include <string_view>

namespace kestrane::lookup {

// Turns UTF-8 text into single bytes (Latin-1): every character up to U+00FF
// becomes its byte, every other character, and every byte that is not part
// of a well-formed UTF-8 sequence, becomes '?'.
std::string Latin1FromUtf8(std::string_view utf8);

}  // namespace kestrane::lookup
