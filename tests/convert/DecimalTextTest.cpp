#include <compare>
#include <string>

#include <gtest/gtest.h>

#include "DecimalText.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct FormCase {
    std::string text;
    bool plain;
    std::string withPoint;  // WithDecimalPoint(text)
};

void PrintTo(const FormCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }

class DecimalForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(DecimalForm, IsPlainOnlyAsDigitsWithOnePointBetweenDigits) {
    EXPECT_EQ(IsPlainDecimal(GetParam().text), GetParam().plain);
}

TEST_P(DecimalForm, GetsAPointOnlyForACommaBetweenDigits) {
    EXPECT_EQ(WithDecimalPoint(GetParam().text), GetParam().withPoint);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalForm,
    ::testing::Values(FormCase{"14", true, "14"}, FormCase{"14.025", true, "14.025"},
                      FormCase{"0014.0250", true, "0014.0250"}, FormCase{"0", true, "0"},
                      FormCase{"14,025", false, "14.025"}, FormCase{"7,1", false, "7.1"},
                      FormCase{"", false, ""}, FormCase{".5", false, ".5"}, FormCase{"14.", false, "14."},
                      FormCase{",5", false, ",5"}, FormCase{"14,", false, "14,"}, FormCase{"1.2.3", false, "1.2.3"},
                      FormCase{"14,0,25", false, "14,0,25"}, FormCase{"1.2,3", false, "1.2,3"},
                      FormCase{"-1", false, "-1"}, FormCase{"1e3", false, "1e3"}, FormCase{" 14", false, " 14"},
                      FormCase{"14 ", false, "14 "}, FormCase{"a,5", false, "a,5"}, FormCase{".", false, "."},
                      FormCase{"\xD9\xA1", false, "\xD9\xA1"}),
    [](const auto& info) { return testing::TestNameOf(info.param.text); });

struct OrderCase {
    std::string a;
    std::string b;
    std::strong_ordering order;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.a << " vs " << c.b; }

class DecimalOrder : public ::testing::TestWithParam<OrderCase> {};

// Each pair both ways round: an order that ignored one side would show.
TEST_P(DecimalOrder, OrdersByValue) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(CompareDecimals(c.a, c.b), c.order);
    EXPECT_EQ(CompareDecimals(c.b, c.a), 0 <=> c.order);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, DecimalOrder,
    ::testing::Values(OrderCase{"14.5", "014.50", std::strong_ordering::equal},
                      OrderCase{"0", "000.000", std::strong_ordering::equal},
                      OrderCase{"9.99", "10", std::strong_ordering::less},
                      OrderCase{"54", "54.000001", std::strong_ordering::less},
                      OrderCase{"54.0000005", "54.000001", std::strong_ordering::less},
                      OrderCase{"0.5", "0.51", std::strong_ordering::less},
                      OrderCase{"0.05", "0.5", std::strong_ordering::less},
                      OrderCase{"14.35", "14.3501", std::strong_ordering::less},
                      OrderCase{"999", "1000", std::strong_ordering::less},
                      OrderCase{"0999", "1000", std::strong_ordering::less},
                      OrderCase{"7500000", "7499999.9999", std::strong_ordering::greater}),
    [](const auto& info) { return testing::TestNameOf(info.param.a + " " + info.param.b); });

struct ShiftCase {
    std::string decimal;
    int places;
    std::string shifted;
};

void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.decimal << " by " << c.places; }

class DecimalShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(DecimalShift, MovesThePointAndWritesTheShortestForm) {
    EXPECT_EQ(ShiftedDecimal(GetParam().decimal, GetParam().places), GetParam().shifted);
}

INSTANTIATE_TEST_SUITE_P(
    Shifts, DecimalShift,
    ::testing::Values(ShiftCase{"14025", -3, "14.025"}, ShiftCase{"7000", -3, "7"}, ShiftCase{"144300", -3, "144.3"},
                      ShiftCase{"1830.5", -3, "1.8305"}, ShiftCase{"5", -3, "0.005"}, ShiftCase{"500", -3, "0.5"},
                      ShiftCase{"1000", -3, "1"}, ShiftCase{"014025.000", -3, "14.025"}, ShiftCase{"0", -3, "0"},
                      ShiftCase{"0.5", -3, "0.0005"}, ShiftCase{"1.5", 3, "1500"}, ShiftCase{"1", 3, "1000"},
                      ShiftCase{"0.25", 3, "250"}, ShiftCase{"1.2345", 3, "1234.5"}, ShiftCase{"0001", 3, "1000"},
                      ShiftCase{"0.0001", 3, "0.1"}, ShiftCase{"0", 3, "0"}, ShiftCase{"12.50", 0, "12.5"}),
    [](const auto& info) {
        return testing::TestNameOf(info.param.decimal) + (info.param.places < 0 ? "_Down" : "_Up") +
               std::to_string(info.param.places < 0 ? -info.param.places : info.param.places);
    });

// A field is never longer than a line of the log, but a line may be very
// long: the work must grow with the text, not with its square.
TEST(DecimalText, HandlesMillionsOfDigitsInLinearTime) {
    const std::size_t length = std::size_t{1} << 22;
    const std::string huge = "1" + std::string(length, '0');
    EXPECT_TRUE(IsPlainDecimal(huge));
    EXPECT_EQ(ShiftedDecimal(huge, -3), "1" + std::string(length - 3, '0'));
    EXPECT_EQ(ShiftedDecimal(huge, 3), huge + "000");
    const std::string tiny = "0." + std::string(length, '0') + "1";
    EXPECT_EQ(CompareDecimals(tiny, "0"), std::strong_ordering::greater);
    EXPECT_EQ(CompareDecimals(huge, huge + ".0"), std::strong_ordering::equal);
    const std::string commaHuge = huge + "," + huge;
    EXPECT_EQ(WithDecimalPoint(commaHuge), huge + "." + huge);
}

}  // namespace
}  // namespace kestrane
