#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// Letter case as the whole system knows it: text is single bytes, and only
// the ASCII letters A to Z and a to z have a case. Every other byte, 128
// and above included, stays as it is.

inline char UpperAsciiByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline char LowerAsciiByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAsciiByte(c);
    return upper;
}

}  // namespace kestrane
