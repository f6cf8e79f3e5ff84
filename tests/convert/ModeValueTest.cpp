#include <string>

#include <gtest/gtest.h>

#include "ModeValue.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct ModeCase {
    std::string logged;
    std::string mode;
    std::string submode;
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.logged); }

class AdifModeOf : public ::testing::TestWithParam<ModeCase> {};

TEST_P(AdifModeOf, WritesAnAdifModeInUpperCase) {
    const AdifModeValue value = AdifMode(GetParam().logged);
    EXPECT_EQ(value.mode, GetParam().mode);
    EXPECT_EQ(value.submode, GetParam().submode);
    // The text kept for an upper-cased mode may still hold the last one.
    std::string upperCased = "OLD MODE";
    const AdifModeView view = AdifMode(GetParam().logged, upperCased);
    EXPECT_EQ(view.mode, GetParam().mode);
    EXPECT_EQ(view.submode, GetParam().submode);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdifModeOf,
    ::testing::Values(
        // Sidebands are SSB's submodes.
        ModeCase{"USB", "SSB", "USB"}, ModeCase{"lsb", "SSB", "LSB"}, ModeCase{"Usb", "SSB", "USB"},
        // The .TXT log's own spellings.
        ModeCase{"BPSK31", "PSK31", ""}, ModeCase{"bpsk31", "PSK31", ""}, ModeCase{"CW-R", "CW", ""},
        ModeCase{"cw-r", "CW", ""}, ModeCase{"RTTY45", "RTTY", ""},
        // The .DAT field's three-byte cuts.
        ModeCase{"RTY", "RTTY", ""}, ModeCase{"RTT", "RTTY", ""}, ModeCase{"rtt", "RTTY", ""},
        ModeCase{"SST", "SSTV", ""}, ModeCase{"HEL", "HELL", ""}, ModeCase{"AMT", "AMTOR", ""},
        ModeCase{"MFS", "MFSK", ""}, ModeCase{"MT6", "MT63", ""}, ModeCase{"mt6", "MT63", ""},
        ModeCase{"OLI", "OLIVIA", ""}, ModeCase{"DOM", "DOMINO", ""}, ModeCase{"Thr", "THRB", ""},
        // Modes of their own, and those with no single meaning: upper case.
        ModeCase{"cw", "CW", ""}, ModeCase{"ft8", "FT8", ""}, ModeCase{"SSB", "SSB", ""}, ModeCase{"RTTY", "RTTY", ""},
        ModeCase{"JT6", "JT6", ""}, ModeCase{"jt6", "JT6", ""}, ModeCase{"DIG", "DIG", ""},
        ModeCase{"digi", "DIGI", ""},
        // Only the whole value is a spelling: no prefix, no blank, no longer name.
        ModeCase{"USB2", "USB2", ""}, ModeCase{"US", "US", ""}, ModeCase{"RTTY455", "RTTY455", ""},
        ModeCase{"mt63", "MT63", ""}, ModeCase{"olivia", "OLIVIA", ""}, ModeCase{"USB ", "USB ", ""},
        ModeCase{"", "", ""},
        // Bytes beyond ASCII have no case and stay.
        ModeCase{"c\xE9w", "C\xE9W", ""}),
    [](const auto& info) { return testing::TestNameOf(info.param.logged); });

TEST(AdifModeLength, UpperCasesAHugeModeInLinearTime) {
    const std::string huge(std::size_t{1} << 22, 'u');
    EXPECT_EQ(AdifMode(huge).mode, std::string(huge.size(), 'U'));
    EXPECT_EQ(AdifMode("us" + huge).submode, "");
}

}  // namespace
}  // namespace kestrane
