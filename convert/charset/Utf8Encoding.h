#pragma once

#include <string>

namespace kestrane {

// Appends the UTF-8 bytes of one code point. A code point that Unicode
// does not allow (a surrogate, above U+10FFFF) is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace kestrane
