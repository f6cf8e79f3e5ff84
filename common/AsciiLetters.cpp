#include "AsciiLetters.h"

#include <cstdint>

namespace kestrane {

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
