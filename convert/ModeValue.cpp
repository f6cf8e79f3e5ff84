#include "ModeValue.h"

#include <algorithm>
#include <array>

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

}  // namespace

AdifModeView AdifMode(std::string_view loggedMode, std::string& upperCased) {
    // The length first: it tells most spellings apart without a look at a byte.
    for (const ModeSpelling& spelling : kSpellings) {
        if (spelling.logged.size() == loggedMode.size() && EqualIgnoringAsciiCase(spelling.logged, loggedMode)) {
            return {spelling.mode, spelling.submode};
        }
    }
    if (std::ranges::all_of(loggedMode, [](char c) { return UpperAsciiByte(c) == c; })) return {loggedMode, {}};
    upperCased = UpperAscii(loggedMode);
    return {upperCased, {}};
}

}  // namespace kestrane
