#include "AsciiLetters.h"

#include <algorithm>
#include <cstdint>

namespace kestrane {

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(UpperAsciiByte(a[i]));
        const auto y = static_cast<unsigned char>(UpperAsciiByte(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::size_t AsciiCaseInsensitiveHash::operator()(std::string_view text) const {
    // FNV-1a over the folded bytes: cheap for the short keys of the lookup
    // tables.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(UpperAsciiByte(c));
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace kestrane
