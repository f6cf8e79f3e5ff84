#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// Letter case as the whole system knows it: text is single bytes, and only
// the ASCII letters A to Z and a to z have a case. Every other byte, 128
// and above included, stays as it is.

constexpr char UpperAsciiByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = UpperAsciiByte(c);
    return upper;
}

// Inline: every lookup folds and compares a few dozen bytes.
inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return UpperAsciiByte(x) == UpperAsciiByte(y); });
}

// A text of one to seven bytes as one number, its letters folded to upper
// case and its length counted in: two such texts have the same key exactly
// when they are equal ignoring case. A short name is so found in a list of
// keys by one comparison per entry, where a comparison of texts costs a
// loop. The empty text and longer ones get 0, which no such key is.
constexpr std::uint64_t ShortTextKey(std::string_view text) {
    if (text.size() > 7) return 0;
    std::uint64_t key = text.size();
    for (const char c : text) key = key << 8 | static_cast<unsigned char>(UpperAsciiByte(c));
    return key;
}

inline bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The order of unsigned bytes once a to z are folded to A to Z: the bytes
// between the two alphabets, [\]^_`, come after every letter, and bytes of
// 128 and above after every ASCII byte.
inline bool LessIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(UpperAsciiByte(x)) < static_cast<unsigned char>(UpperAsciiByte(y));
    });
}

// Equal for texts that differ only in letter case. FNV-1a over the folded
// bytes, inline like the comparison: every probe of the lookup tables
// hashes a short key. Transparent, like the equality below, so that a map
// keyed by strings is searched with a view, without a string made for it.
struct AsciiCaseInsensitiveHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        std::uint64_t hash = 14695981039346656037ULL;
        for (const char c : text) hash = (hash ^ static_cast<unsigned char>(UpperAsciiByte(c))) * 1099511628211ULL;
        return static_cast<std::size_t>(hash);
    }
};

// The equality that goes with AsciiCaseInsensitiveHash.
struct AsciiCaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return EqualIgnoringAsciiCase(a, b); }
};

}  // namespace kestrane
