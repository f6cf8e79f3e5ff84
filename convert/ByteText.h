#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

// Text in this program is single bytes; these helpers never look past ASCII.
// Letter case: AsciiLetters.h.

// The blanks of a log's fields: bytes with a value from 0 to 32.
inline bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Removes leading and trailing bytes with a value from 0 to 32.
std::string_view TrimControlAndBlanks(std::string_view text);

// Reads a two-character year group as a whole number: optional leading
// spaces, an optional sign, at least one digit and nothing else. A NUL byte
// ends the text. Empty when the group is not a whole number.
std::optional<int> ParseYearGroup(std::string_view group);

// 40 and above are 19xx, below 40 are 20xx.
int FourDigitYear(int yearGroup);

}  // namespace kestrane
