#pragma once

#include <string_view>

#include "Trim.h"

namespace kestrane {

// Text in this program is single bytes; these helpers never look past ASCII.
// Letter case: AsciiLetters.h.

// The blanks of a log's fields: bytes with a value from 0 to 32.
inline bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes leading and trailing bytes with a value from 0 to 32.
inline std::string_view TrimControlAndBlanks(std::string_view text) { return Trim(text, IsControlOrBlank); }

}  // namespace kestrane
