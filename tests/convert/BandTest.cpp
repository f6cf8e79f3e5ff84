#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "AsciiLetters.h"
#include "Band.h"
#include "DecimalText.h"
#include "TestName.h"

namespace kestrane {
namespace {

// The list as data: a typing slip in an edge or a name would move
// contacts into the wrong band without any other test noticing.
TEST(AdifBandList, RunsFromTheLowestToTheHighestBandWithoutOverlap) {
    const auto bands = AdifBands();
    ASSERT_EQ(bands.size(), 33u);
    EXPECT_EQ(bands.front().name, "2190M");
    EXPECT_EQ(bands.back().name, "SUBMM");
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& band = bands[i];
        SCOPED_TRACE(std::string(band.name));
        EXPECT_EQ(UpperAscii(band.name), band.name);
        ASSERT_TRUE(IsPlainDecimal(band.lowerMhz));
        ASSERT_TRUE(IsPlainDecimal(band.upperMhz));
        EXPECT_TRUE(CompareDecimals(band.lowerMhz, band.upperMhz) < 0);
        if (i > 0) {
            EXPECT_TRUE(CompareDecimals(band.lowerMhz, bands[i - 1].upperMhz) > 0);
        }
    }
}

struct NamedCase {
    std::string logged;
    std::optional<std::string> band;  // nothing: names no band
};

void PrintTo(const NamedCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.logged); }

class BandNamed : public ::testing::TestWithParam<NamedCase> {};

TEST_P(BandNamed, FindsTheBandALoggedValueNames) {
    const std::optional<Band> band = BandNamedBy(GetParam().logged);
    EXPECT_EQ(band ? std::optional<std::string>(band->name) : std::nullopt, GetParam().band);
}

const std::optional<std::string> kNoBand;

INSTANTIATE_TEST_SUITE_P(
    Values, BandNamed,
    ::testing::Values(
        // ADIF names, any case.
        NamedCase{"20M", "20M"}, NamedCase{"20m", "20M"}, NamedCase{"70cm", "70CM"}, NamedCase{"1.25m", "1.25M"},
        NamedCase{"1.25CM", "1.25CM"}, NamedCase{"2.5mm", "2.5MM"}, NamedCase{"submm", "SUBMM"},
        NamedCase{"2190m", "2190M"},
        // Metre bands by their digits.
        NamedCase{"20", "20M"}, NamedCase{"160", "160M"}, NamedCase{"2", "2M"}, NamedCase{"2190", "2190M"},
        NamedCase{"70", kNoBand}, NamedCase{"23", kNoBand}, NamedCase{"020", kNoBand}, NamedCase{"1.25", kNoBand},
        NamedCase{"0", kNoBand},
        // Centimetre bands cut after the C.
        NamedCase{"70C", "70CM"}, NamedCase{"70c", "70CM"}, NamedCase{"33C", "33CM"}, NamedCase{"23C", "23CM"},
        NamedCase{"13C", "13CM"}, NamedCase{"20C", kNoBand}, NamedCase{"C", kNoBand},
        // Only a missing final M is made good, and only for those forms.
        NamedCase{"2.5M", kNoBand}, NamedCase{"SUBM", kNoBand}, NamedCase{"70MM", kNoBand},
        NamedCase{"M", kNoBand}, NamedCase{"", kNoBand}, NamedCase{"WARC", kNoBand}, NamedCase{" 20M", kNoBand},
        NamedCase{"20M ", kNoBand}, NamedCase{"20 M", kNoBand}, NamedCase{"14.025", kNoBand},
        NamedCase{"12345678", kNoBand}, NamedCase{std::string(1 << 20, '2'), kNoBand}),
    [](const auto& info) { return testing::TestNameOf(info.param.logged); });

struct FrequencyCase {
    std::string freqMhz;
    std::optional<std::string> band;  // nothing: in no band
};

void PrintTo(const FrequencyCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.freqMhz); }

class BandOfFreq : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(BandOfFreq, FindsTheBandTheFrequencyLiesIn) {
    const std::optional<Band> band = BandOfFrequency(GetParam().freqMhz);
    EXPECT_EQ(band ? std::optional<std::string>(band->name) : std::nullopt, GetParam().band);
}

INSTANTIATE_TEST_SUITE_P(
    Frequencies, BandOfFreq,
    ::testing::Values(
        FrequencyCase{"14.025", "20M"}, FrequencyCase{"014.025000", "20M"}, FrequencyCase{"10.120", "30M"},
        // Edges belong to their band; a hair outside belongs to none.
        FrequencyCase{"0.1357", "2190M"}, FrequencyCase{"0.1378", "2190M"}, FrequencyCase{"0.13569", kNoBand},
        FrequencyCase{"14", "20M"}, FrequencyCase{"14.35", "20M"}, FrequencyCase{"14.3501", kNoBand},
        FrequencyCase{"13.9999999", kNoBand}, FrequencyCase{"2", "160M"}, FrequencyCase{"2.0000001", kNoBand},
        // 6M ends at 54, 5M starts a millionth above it.
        FrequencyCase{"54", "6M"}, FrequencyCase{"54.0000005", kNoBand}, FrequencyCase{"54.000001", "5M"},
        FrequencyCase{"69.9", "5M"}, FrequencyCase{"1296", "23CM"}, FrequencyCase{"3500", "9CM"},
        FrequencyCase{"144300", "2MM"}, FrequencyCase{"7500000", "SUBMM"}, FrequencyCase{"7500000.1", kNoBand},
        FrequencyCase{"14025", kNoBand}, FrequencyCase{"0", kNoBand},
        // No plain decimal, no band.
        FrequencyCase{"", kNoBand}, FrequencyCase{"14,025", kNoBand}, FrequencyCase{"14.025MHz", kNoBand},
        FrequencyCase{" 14.025", kNoBand}, FrequencyCase{"abc", kNoBand},
        FrequencyCase{"14." + std::string(1 << 20, '1'), "20M"}, FrequencyCase{std::string(1 << 20, '1'), kNoBand}),
    [](const auto& info) { return testing::TestNameOf(info.param.freqMhz); });

struct AdifBandCase {
    std::string band;
    std::string freqMhz;
    std::string written;
};

void PrintTo(const AdifBandCase& c, std::ostream* out) { *out << c.band << " at " << c.freqMhz; }

class AdifBandValue : public ::testing::TestWithParam<AdifBandCase> {};

TEST_P(AdifBandValue, WritesTheNamedBandOrTheFrequencysBandOrTheValueAsLogged) {
    EXPECT_EQ(AdifBand(GetParam().band, GetParam().freqMhz), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Records, AdifBandValue,
    ::testing::Values(
        AdifBandCase{"20m", "14.025", "20M"}, AdifBandCase{"70cm", "432.1", "70CM"},
        AdifBandCase{"20", "14.025", "20M"}, AdifBandCase{"160", "", "160M"}, AdifBandCase{"70C", "", "70CM"},
        AdifBandCase{"70c", "432.1", "70CM"}, AdifBandCase{"submm", "", "SUBMM"},
        // A band the log names wins over its frequency: the two disagree,
        // and which is right is not for this program to guess.
        AdifBandCase{"40M", "14.025", "40M"},
        // A band that names nothing takes the frequency's band.
        AdifBandCase{"WARC", "10.120", "30M"}, AdifBandCase{"", "14.025", "20M"},
        AdifBandCase{"1.25", "223.5", "1.25M"}, AdifBandCase{"70", "70.2", "4M"},
        // No band from either: as logged.
        AdifBandCase{"WARC", "", "WARC"}, AdifBandCase{"", "", ""}, AdifBandCase{"1.25", "", "1.25"},
        AdifBandCase{"1.25", "300", "1.25"}, AdifBandCase{"warc", "14.3501", "warc"},
        AdifBandCase{"WARC", "14,025", "WARC"}, AdifBandCase{"", "QRG?", ""}),
    [](const auto& info) { return testing::TestNameOf(info.param.band + " " + info.param.freqMhz); });

}  // namespace
}  // namespace kestrane
