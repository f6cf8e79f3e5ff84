/*
 * Checks how logged times are turned into ADIF form, as one table that pairs a source text with
 * what AdifTimeValue must return for it. The parameterised suite makes a separate test of each
 * pair, so one wrong case does not hide the others. Accepted times come back as four digits, or
 * six with seconds; blank text gives an empty string.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "QsoTime.h"
#include "TestName.h"

namespace kestrane {
namespace {

struct TimeCase {
    std::string source;
    // An empty string is not the same as nothing: blanks or NUL bytes alone give "", while "2400"
    // gives nothing.
    std::optional<std::string> value;  // nothing: no time of day
};

// The quoted form keeps blanks, tabs and NUL bytes visible in a failure message.
void PrintTo(const TimeCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.source); }

class AdifTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(AdifTime, GivesTheAdifTimeOrNothing) { EXPECT_EQ(AdifTimeValue(GetParam().source), GetParam().value); }

const std::optional<std::string> kNoTime;

// Short runs of digits are padded on the left, so "5" is 0005; five digits are refused and six
// include seconds. googletest needs unique test names, so TestNameOf must tell "14:32" from
// "14.32".
INSTANTIATE_TEST_SUITE_P(
    Times, AdifTime,
    ::testing::Values(TimeCase{"1432", "1432"}, TimeCase{"905", "0905"}, TimeCase{"5", "0005"},
                      TimeCase{"05", "0005"}, TimeCase{" 905\t", "0905"}, TimeCase{"", ""},
                      TimeCase{std::string("\0\0\0\0", 4), ""}, TimeCase{"    ", ""},
                      TimeCase{std::string("15\0\0", 4), "0015"}, TimeCase{"9:05", "0905"},
                      TimeCase{"14:32", "1432"}, TimeCase{"14:32:10", "143210"}, TimeCase{"143210", "143210"},
                      TimeCase{"9:05:10", "090510"}, TimeCase{"14.32", "1432"}, TimeCase{"9.05.10", "090510"},
                      TimeCase{"0000", "0000"}, TimeCase{"2359", "2359"}, TimeCase{"235959", "235959"},
                      // A UTC mark goes, and the blanks it leaves.
                      TimeCase{"1200Z", "1200"}, TimeCase{"1200z", "1200"}, TimeCase{" 14:32 Z ", "1432"},
                      TimeCase{"905Z", "0905"}, TimeCase{"Z", ""},
                      // No time of day: the record is refused.
                      TimeCase{"2400", kNoTime}, TimeCase{"24:00", kNoTime}, TimeCase{"0960", kNoTime},
                      TimeCase{"120060", kNoTime}, TimeCase{"9:5", kNoTime}, TimeCase{"14:3", kNoTime},
                      TimeCase{"1:2", kNoTime}, TimeCase{"123:45", kNoTime}, TimeCase{"14:32:1", kNoTime},
                      TimeCase{"14:32.10", kNoTime}, TimeCase{"ab", kNoTime}, TimeCase{"9:5a", kNoTime},
                      TimeCase{"-12", kNoTime}, TimeCase{"12345", kNoTime}, TimeCase{"14 32", kNoTime},
                      TimeCase{"14:32 UTC", kNoTime}, TimeCase{"1200ZZ", kNoTime}, TimeCase{"2pm", kNoTime},
                      TimeCase{"1234567", kNoTime}),
    [](const auto& info) { return testing::TestNameOf(info.param.source); });

}  // namespace
}  // namespace kestrane
