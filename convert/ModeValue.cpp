#include "ModeValue.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "AsciiLetters.h"

namespace kestrane {
namespace {

struct ModeSpelling {
    std::string_view logged;
    std::string_view mode;
    std::string_view submode;
};

constexpr std::array<ModeSpelling, 15> kSpellings = {{
    {"USB", "SSB", "USB"},    {"LSB", "SSB", "LSB"},  {"BPSK31", "PSK31", ""}, {"CW-R", "CW", ""},
    {"RTTY45", "RTTY", ""},   {"RTY", "RTTY", ""},    {"RTT", "RTTY", ""},     {"SST", "SSTV", ""},
    {"HEL", "HELL", ""},      {"AMT", "AMTOR", ""},   {"MFS", "MFSK", ""},     {"MT6", "MT63", ""},
    {"OLI", "OLIVIA", ""},    {"DOM", "DOMINO", ""},  {"THR", "THRB", ""},
}};

// The logged spellings as keys (ShortTextKey), in the list's order: a mode
// is told by one comparison per spelling.
constexpr std::array<std::uint64_t, kSpellings.size()> kSpellingKeys = [] {
    std::array<std::uint64_t, kSpellings.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = ShortTextKey(kSpellings[i].logged);
    return keys;
}();

}  // namespace

AdifModeView AdifMode(std::string_view loggedMode, std::string& upperCased) {
    const auto key = std::ranges::find(kSpellingKeys, ShortTextKey(loggedMode));
    if (key != kSpellingKeys.end()) {
        const ModeSpelling& spelling = kSpellings[static_cast<std::size_t>(key - kSpellingKeys.begin())];
        return {spelling.mode, spelling.submode};
    }
    if (std::ranges::all_of(loggedMode, [](char c) { return UpperAsciiByte(c) == c; })) return {loggedMode, {}};
    upperCased = UpperAscii(loggedMode);
    return {upperCased, {}};
}

}  // namespace kestrane
