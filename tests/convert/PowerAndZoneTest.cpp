#include <string>

#include <gtest/gtest.h>

#include "PowerAndZone.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct ValueCase {
    std::string logged;
    std::string written;
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.logged); }

class AdifPowerOf : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AdifPowerOf, WritesWattsOrTheValueAsLogged) {
    EXPECT_EQ(AdifPower(GetParam().logged), GetParam().written);
    // The text kept for a rewritten value may still hold the last one.
    std::string rewritten = "9999";
    EXPECT_EQ(AdifPower(GetParam().logged, rewritten), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Powers, AdifPowerOf,
    ::testing::Values(
        // Watts, and bare numbers.
        ValueCase{"100W", "100"}, ValueCase{"100 w", "100"}, ValueCase{"100\tW", "100"}, ValueCase{"100", "100"},
        ValueCase{"2.5W", "2.5"}, ValueCase{"2,5W", "2.5"}, ValueCase{"2,5", "2.5"}, ValueCase{"0100W", "0100"},
        ValueCase{"0", "0"},
        // Kilowatts.
        ValueCase{"1.5KW", "1500"}, ValueCase{"1.5kw", "1500"}, ValueCase{"1k", "1000"}, ValueCase{"1 K", "1000"},
        ValueCase{"0,25 kW", "250"}, ValueCase{"1.2345kW", "1234.5"}, ValueCase{"1.50KW", "1500"},
        ValueCase{"0.0001k", "0.1"},
        // No number, or no unit this program knows: as logged.
        ValueCase{"QRP", "QRP"}, ValueCase{"W", "W"}, ValueCase{"KW", "KW"}, ValueCase{"5WATTS", "5WATTS"},
        ValueCase{"1.5MW", "1.5MW"}, ValueCase{"100mW", "100mW"}, ValueCase{"-5W", "-5W"}, ValueCase{".5W", ".5W"},
        ValueCase{"5.W", "5.W"}, ValueCase{"1.2.3W", "1.2.3W"}, ValueCase{"1,2,3W", "1,2,3W"},
        ValueCase{"100 W W", "100 W W"}, ValueCase{"100W ", "100W "}, ValueCase{"100 KWW", "100 KWW"},
        ValueCase{"1.5,5W", "1.5,5W"}, ValueCase{"", ""}),
    [](const auto& info) { return testing::TestNameOf(info.param.logged); });

class AdifCqZoneOf : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AdifCqZoneOf, KeepsAWholeNumberOnly) { EXPECT_EQ(AdifCqZone(GetParam().logged), GetParam().written); }

INSTANTIATE_TEST_SUITE_P(
    Zones, AdifCqZoneOf,
    ::testing::Values(ValueCase{"5", "5"}, ValueCase{"05", "05"}, ValueCase{"40", "40"}, ValueCase{" 14\t", "14"},
                      ValueCase{std::string("3\0\0", 3), "3"}, ValueCase{"ab", ""}, ValueCase{"5a", ""},
                      ValueCase{"-5", ""}, ValueCase{"5.0", ""}, ValueCase{"1 4", ""}, ValueCase{"?", ""},
                      ValueCase{"", ""}, ValueCase{"   ", ""}, ValueCase{"\xD9\xA5", ""}),
    [](const auto& info) { return testing::TestNameOf(info.param.logged); });

TEST(PowerAndZoneLength, HandleHugeValuesInLinearTime) {
    const std::string digits(std::size_t{1} << 22, '9');
    EXPECT_EQ(AdifPower(digits + " kW"), digits + "000");
    EXPECT_EQ(AdifPower(digits + "," + digits + "W"), digits + "." + digits);
    EXPECT_EQ(AdifPower(digits + "x"), digits + "x");
    EXPECT_EQ(AdifCqZone(" " + digits + " "), digits);
}

}  // namespace
}  // namespace kestrane
