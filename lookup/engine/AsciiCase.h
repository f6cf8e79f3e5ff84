#pragma once

#include <cstddef>
#include <string_view>

#include "AsciiLetters.h"

namespace kestrane::lookup {

// Text comparison as the lookup database does it: only the ASCII letters
// ignore their case; every other byte, 128 and above included, is compared
// as it stands.

// Inline: every query folds and compares a few dozen bytes.
inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAsciiByte(a[i]) != LowerAsciiByte(b[i])) return false;
    }
    return true;
}
// Negative, zero or positive, like std::string_view::compare.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);

struct AsciiCaseInsensitiveHash {
    std::size_t operator()(std::string_view text) const;
};

struct AsciiCaseInsensitiveEqual {
    bool operator()(std::string_view a, std::string_view b) const {
        return EqualIgnoringAsciiCase(a, b);
    }
};

}  // namespace kestrane::lookup
