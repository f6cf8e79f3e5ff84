#include "AsciiCase.h"

#include <algorithm>
#include <cstdint>

namespace kestrane::lookup {

int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Compare as unsigned bytes so that Latin-1 letters sort after ASCII.
        const auto x = static_cast<unsigned char>(LowerAsciiByte(a[i]));
        const auto y = static_cast<unsigned char>(LowerAsciiByte(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::size_t AsciiCaseInsensitiveHash::operator()(std::string_view text) const {
    // FNV-1a over the folded bytes: cheap for the short keys of the lookup
    // tables, and equal for texts that differ only in letter case.
    std::uint64_t hash = 14695981039346656037ULL;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(LowerAsciiByte(c));
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

}  // namespace kestrane::lookup
