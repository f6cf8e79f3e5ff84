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

AdifModeValue AdifMode(std::string_view loggedMode) {
    // The length first: it tells most spellings apart without a look at a byte.
    const auto spelling = std::ranges::find_if(kSpellings, [loggedMode](const ModeSpelling& s) {
        return s.logged.size() == loggedMode.size() && EqualIgnoringAsciiCase(s.logged, loggedMode);
    });
    if (spelling == kSpellings.end()) return {UpperAscii(loggedMode), {}};
    return {std::string(spelling->mode), std::string(spelling->submode)};
}

}  // namespace kestrane
