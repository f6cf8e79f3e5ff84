#include <string>

#include <gtest/gtest.h>

#include "Frequency.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct FrequencyCase {
    std::string freq;
    std::string band;
    std::string written;
};

void PrintTo(const FrequencyCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.freq) << " on " << ::testing::PrintToString(c.band);
}

class AdifFreq : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(AdifFreq, WritesThePlainMhzValue) {
    EXPECT_EQ(AdifFrequency(GetParam().freq, GetParam().band), GetParam().written);
    // The text kept for a rewritten value may still hold the last one.
    std::string rewritten = "99.999";
    EXPECT_EQ(AdifFrequency(GetParam().freq, GetParam().band, rewritten), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AdifFreq,
    ::testing::Values(
        // MHz as ADIF writes it, and with a decimal comma.
        FrequencyCase{"14.025", "20M", "14.025"}, FrequencyCase{"14.025", "", "14.025"},
        FrequencyCase{"14,025", "20M", "14.025"}, FrequencyCase{"0014.0250", "", "0014.0250"},
        // Units go; kHz is divided, MHz is not.
        FrequencyCase{"14.025MHz", "", "14.025"}, FrequencyCase{"14.025 MHz", "", "14.025"},
        FrequencyCase{"14.025 mhz", "40M", "14.025"}, FrequencyCase{"14,025\tMHz", "", "14.025"},
        FrequencyCase{"14025 kHz", "", "14.025"}, FrequencyCase{"14025kHz", "20M", "14.025"},
        FrequencyCase{"14025KHZ", "", "14.025"}, FrequencyCase{"1830.5 kHz", "", "1.8305"},
        FrequencyCase{"1830,5kHz", "", "1.8305"}, FrequencyCase{"7000 kHz", "", "7"},
        FrequencyCase{"14025 MHz", "20M", "14025"}, FrequencyCase{"1296 kHz", "23CM", "1.296"},
        // Bare digits are kHz when the logged band holds a thousandth of them...
        FrequencyCase{"14025", "20M", "14.025"}, FrequencyCase{"14025", "20m", "14.025"},
        FrequencyCase{"14025", "20", "14.025"}, FrequencyCase{"144300", "2M", "144.3"},
        FrequencyCase{"432100", "70C", "432.1"}, FrequencyCase{"3500", "80M", "3.5"},
        FrequencyCase{"1296", "23CM", "1296"}, FrequencyCase{"14025", "40M", "14025"},
        FrequencyCase{"14", "20M", "14"},
        // ...or, with no band to ask, when only kHz puts them in a band.
        FrequencyCase{"14025", "", "14.025"}, FrequencyCase{"7000", "", "7"}, FrequencyCase{"1830", "WARC", "1.83"},
        // Both readings lie in a band (30M or 3CM, 80M or 9CM, 2M or 2MM):
        // without a band to tell them apart, the number stays MHz.
        FrequencyCase{"10120", "WARC", "10120"}, FrequencyCase{"3500", "", "3500"},
        FrequencyCase{"144300", "", "144300"},
        // A thousandth in no band: MHz.
        FrequencyCase{"1296", "", "1296"}, FrequencyCase{"14", "", "14"}, FrequencyCase{"99999", "", "99999"},
        // A point says MHz whatever the band.
        FrequencyCase{"14025.0", "20M", "14025.0"}, FrequencyCase{"1830.5", "", "1830.5"},
        // No number: as logged.
        FrequencyCase{"", "20M", ""}, FrequencyCase{"QRG?", "", "QRG?"}, FrequencyCase{"MHz", "", "MHz"},
        FrequencyCase{"kHz", "20M", "kHz"}, FrequencyCase{"14.025.1", "", "14.025.1"},
        FrequencyCase{"14.025 M", "", "14.025 M"}, FrequencyCase{"14.025 GHz", "", "14.025 GHz"},
        FrequencyCase{"14,0,25", "", "14,0,25"}, FrequencyCase{"-14025", "20M", "-14025"},
        FrequencyCase{"kHz14025", "", "kHz14025"}, FrequencyCase{"14 025", "20M", "14 025"}),
    [](const auto& info) { return testing::TestNameOf(info.param.freq + " " + info.param.band); });

TEST(AdifFreqLength, ConvertsMillionsOfDigitsInLinearTime) {
    const std::string digits(std::size_t{1} << 22, '7');
    EXPECT_EQ(AdifFrequency(digits + " kHz", ""), digits.substr(0, digits.size() - 3) + ".777");
    EXPECT_EQ(AdifFrequency(digits, ""), digits);
    EXPECT_EQ(AdifFrequency(digits, std::string(1 << 20, '2')), digits);
}

}  // namespace
}  // namespace kestrane
