#include <string>

#include <gtest/gtest.h>

#include "QsoTime.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct TimeCase {
    std::string source;
    std::string value;
};

void PrintTo(const TimeCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.source); }

class TimeOn : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeOn, GivesTheAdifTimeOrKeepsTheText) { EXPECT_EQ(TimeOnValue(GetParam().source), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(
    Times, TimeOn,
    ::testing::Values(TimeCase{"1432", "1432"}, TimeCase{"905", "0905"}, TimeCase{"5", "0005"},
                      TimeCase{"05", "0005"}, TimeCase{" 905\t", "0905"}, TimeCase{"", ""},
                      TimeCase{std::string("\0\0\0\0", 4), ""}, TimeCase{"    ", ""},
                      TimeCase{std::string("15\0\0", 4), "0015"}, TimeCase{"9:05", "0905"},
                      TimeCase{"14:32", "1432"}, TimeCase{"14:32:10", "143210"}, TimeCase{"143210", "143210"},
                      // Anything else is kept, with its real length.
                      TimeCase{"9:05:10", "9:05:10"}, TimeCase{"14:3", "14:3"}, TimeCase{"1:2", "1:2"},
                      TimeCase{"123:45", "123:45"}, TimeCase{"14:32:1", "14:32:1"}, TimeCase{"ab", "ab"},
                      TimeCase{"9:5a", "9:5a"}, TimeCase{"14.32", "14.32"}, TimeCase{"-12", "-12"},
                      TimeCase{"12345", "12345"}, TimeCase{"14:32 UTC", "14:32 UTC"}),
    [](const auto& info) { return testing::TestNameOf(info.param.source); });

}  // namespace
}  // namespace kestrane
