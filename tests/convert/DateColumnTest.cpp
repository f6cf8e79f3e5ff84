#include <string>

#include <gtest/gtest.h>

#include "ByteText.h"
#include "QsoDate.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct DateCase {
    const char* column;
    DateOrder order;
    const char* value;  // nullptr: the column is rejected
};

void PrintTo(const DateCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.column)) << " in order " << DateOrderName(c.order);
}

class QsoDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(QsoDate, ReadsGroupsInTheChosenOrder) {
    const auto value = QsoDateOfTextColumn(GetParam().column, GetParam().order);
    if (GetParam().value == nullptr) {
        EXPECT_FALSE(value.has_value());
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, QsoDate,
    ::testing::Values(DateCase{"06/15/07", DateOrder::MMDDYY, "20070615"},
                      DateCase{"15.06.07", DateOrder::DDMMYY, "20070615"},
                      DateCase{"07-06-15", DateOrder::YYMMDD, "20070615"},
                      DateCase{"07/15/06", DateOrder::YYDDMM, "20070615"},
                      DateCase{"01/02/00", DateOrder::MMDDYY, "20000102"},
                      DateCase{"01/02/39", DateOrder::MMDDYY, "20390102"},
                      DateCase{"01/02/40", DateOrder::MMDDYY, "19400102"},
                      DateCase{"01/02/99", DateOrder::MMDDYY, "19990102"},
                      DateCase{"01/02/ 7", DateOrder::MMDDYY, "20070102"},
                      // A blank before a digit stands for a zero.
                      DateCase{" 8/ 5/23", DateOrder::MMDDYY, "20230805"},
                      DateCase{"23- 8- 5", DateOrder::YYMMDD, "20230805"},
                      DateCase{"12/31/23", DateOrder::MMDDYY, "20231231"},
                      // Dates that cannot exist are rejected, not written.
                      DateCase{"ab/cd/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"13/01/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"00/01/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"01/32/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"01/00/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"15/06/07", DateOrder::MMDDYY, nullptr},  // a wrong order
                      DateCase{"1 /05/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"  /05/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"+1/05/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"ab/cd/ef", DateOrder::MMDDYY, nullptr},
                      DateCase{"01/02/7 ", DateOrder::MMDDYY, nullptr},
                      DateCase{"6/15/07", DateOrder::MMDDYY, nullptr},
                      DateCase{"06/15/2007", DateOrder::MMDDYY, nullptr},
                      // The day must exist in its month and year.
                      DateCase{"02/29/00", DateOrder::MMDDYY, "20000229"},
                      DateCase{"02/29/04", DateOrder::MMDDYY, "20040229"},
                      DateCase{"02/29/24", DateOrder::MMDDYY, "20240229"},
                      DateCase{"02/28/23", DateOrder::MMDDYY, "20230228"},
                      DateCase{"29.02.96", DateOrder::DDMMYY, "19960229"},
                      DateCase{"02/29/99", DateOrder::MMDDYY, nullptr},
                      DateCase{"02/29/23", DateOrder::MMDDYY, nullptr},
                      DateCase{"02/30/00", DateOrder::MMDDYY, nullptr},
                      DateCase{"02/28/99", DateOrder::MMDDYY, "19990228"},
                      DateCase{"04/31/01", DateOrder::MMDDYY, nullptr},
                      DateCase{"06/31/01", DateOrder::MMDDYY, nullptr},
                      DateCase{"09/31/01", DateOrder::MMDDYY, nullptr},
                      DateCase{"11/31/01", DateOrder::MMDDYY, nullptr},
                      DateCase{"11/30/01", DateOrder::MMDDYY, "20011130"},
                      DateCase{"01-31-01", DateOrder::MMDDYY, "20010131"},
                      DateCase{"01-04-31", DateOrder::YYDDMM, nullptr}),
    [](const auto& info) { return testing::TestNameOf(info.param.column) + "_" + std::string(DateOrderName(info.param.order)); });

TEST(QsoDate, NulBeforeADigitStandsForAZeroToo) {
    EXPECT_EQ(QsoDateFromGroups("23", std::string_view("\0" "8", 2), std::string_view("\0" "5", 2)), "20230805");
    EXPECT_EQ(QsoDateFromGroups("23", std::string_view("8\0", 2), "05"), std::nullopt);
    EXPECT_EQ(QsoDateFromGroups("23", "8", "05"), std::nullopt);
}

TEST(YearGroup, AcceptsLeadingSpacesAndASignOnly) {
    EXPECT_EQ(ParseYearGroup("05"), 5);
    EXPECT_EQ(ParseYearGroup(" 7"), 7);
    EXPECT_EQ(ParseYearGroup("+5"), 5);
    EXPECT_EQ(ParseYearGroup("-5"), -5);
    EXPECT_EQ(ParseYearGroup(std::string_view("5\0", 2)), 5);
    EXPECT_EQ(ParseYearGroup("  "), std::nullopt);
    EXPECT_EQ(ParseYearGroup(std::string_view("\0\0", 2)), std::nullopt);
    EXPECT_EQ(ParseYearGroup("- "), std::nullopt);
    EXPECT_EQ(ParseYearGroup("+-"), std::nullopt);
    EXPECT_EQ(ParseYearGroup("-+"), std::nullopt);
    EXPECT_EQ(ParseYearGroup("1a"), std::nullopt);
    EXPECT_EQ(ParseYearGroup("\t1"), std::nullopt);
}

}  // namespace
}  // namespace kestrane
