#pragma once

#include <cstddef>
#include <string_view>

namespace kestrane::lookup {

// Text comparison as the lookup database does it: only the ASCII letters
// ignore their case; every other byte, 128 and above included, is compared
// as it stands.

char FoldAsciiCase(char c);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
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
