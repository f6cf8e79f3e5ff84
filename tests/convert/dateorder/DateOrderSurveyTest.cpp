#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ConversionError.h"
#include "DateOrderSurvey.h"
#include "SystemFile.h"
#include "TempDir.h"

namespace kestrane {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// The log opened as the batch command opens it for a survey.
SystemFile OpenToSurvey(const std::string& path) {
    return SystemFile::OpenRegularForReading(path, SystemFile::ReadLock::None);
}

constexpr DateOrder kMD = DateOrder::MMDDYY;
constexpr DateOrder kDM = DateOrder::DDMMYY;
constexpr DateOrder kYM = DateOrder::YYMMDD;
constexpr DateOrder kYD = DateOrder::YYDDMM;

struct SurveyCase {
    const char* name;
    std::string log;
    std::size_t lines;
    std::array<std::size_t, 4> datedLines;  // MMDDYY, DDMMYY, YYMMDD, YYDDMM
    std::vector<DateOrder> best;
};

const SurveyCase kSurveyCases[] = {
    {"MonthFirst", "06/15/07,1432,W1AW\r\n12/31/99,0900,K5ABC\r\n01/02/03,1000,N6XYZ\r\n", 3, {3, 1, 1, 2}, {kMD}},
    {"DayFirst", "15/06/07,1432,W1AW\r\n31/12/99,0900,K5ABC\r\n01/02/03,1000,N6XYZ\r\n", 3, {1, 3, 2, 2}, {kDM}},
    {"YearFirst", "07/06/15,1432,W1AW\n99/12/31,0900,K5ABC\n", 2, {1, 1, 2, 0}, {kYM}},
    {"YearThenDay", "07/15/06,1432,W1AW\n99/31/12,0900,K5ABC\n", 2, {1, 0, 0, 2}, {kYD}},
    // 29 February 1999 never was: it is a date under no order.
    {"ImpossibleDayIsNoDate", "02/29/99,1432,W1AW\n02/28/99,1432,W1AW\n", 2, {1, 0, 0, 0}, {kMD}},
    {"DaysUpToTwelveTie", "01/02/99,1432,W1AW\n11/12/99,1432,W1AW\n", 2, {2, 2, 0, 0}, {kDM, kMD}},
    {"AllOrdersTie", "01/01/01,1432,W1AW\n", 1, {1, 1, 1, 1}, {kMD, kDM, kYM, kYD}},
    // The column-name line and a damaged line count as lines, not as dates;
    // a blank line is no line.
    {"OtherLinesGiveNoDate", "Date,Time,Call\r\n06/15/99,1432,W1AW\r\n6/15/99,1432,W1AW\r\n\r\n", 3,
     {1, 0, 0, 0}, {kMD}},
    {"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF" "06/15/99,1432,W1AW\r\n", 1, {1, 0, 0, 0}, {kMD}},
    {"QuotedDateColumn", "\"06/15/99\",1432,W1AW\r\n", 1, {1, 0, 0, 0}, {kMD}},
    {"NoDateAtAll", "hello\r\n", 1, {0, 0, 0, 0}, {kMD, kDM, kYM, kYD}},
};

class SurveyCases : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(SurveyCases, CountTheDatesUnderEachOrder) {
    TempDir dir;
    SystemFile log = OpenToSurvey(dir.Write("log.txt", GetParam().log));
    const DateOrderSurvey survey = SurveyDateOrders(log);
    EXPECT_EQ(survey.lines, GetParam().lines);
    EXPECT_EQ(survey.datedLines, GetParam().datedLines);
    std::vector<DateOrder> best = GetParam().best;
    std::sort(best.begin(), best.end());
    EXPECT_EQ(survey.best, best);
    EXPECT_EQ(survey.bestDatedLines, *std::max_element(GetParam().datedLines.begin(), GetParam().datedLines.end()));
}

INSTANTIATE_TEST_SUITE_P(Cases, SurveyCases, ::testing::ValuesIn(kSurveyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The run after the survey converts the very bytes surveyed, from the
// first on, byte-order mark included; the log is many reader blocks long.
TEST(DateOrderSurvey, LeavesTheLogAtItsStartForTheRun) {
    TempDir dir;
    std::string text = "\xEF\xBB\xBF";
    while (text.size() < 300 * 1024) text += "31/12/99,1432,W1AW\r\n";
    SystemFile log = OpenToSurvey(dir.Write("log.txt", text));
    EXPECT_EQ(SurveyDateOrders(log).best, std::vector<DateOrder>{kDM});
    EXPECT_TRUE(ReadWholeFile(std::move(log), text.size(), "too large") == text);
}

// A pipe that the survey would empty, and a device, are called what they
// are; they are refused before the log is opened, and a pipe that took the
// path since is refused by the open without waiting for a writer.
TEST(DateOrderSurvey, APipeOrADeviceReadsOnlyOnceAndIsRefusedWithoutWaiting) {
    TempDir dir;
    const std::string pipe = dir.File("log.txt");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ReadsOnlyOnce(pipe), "a pipe");
    EXPECT_EQ(ReadsOnlyOnce("/dev/null"), "a device");
    EXPECT_THROW(OpenToSurvey(pipe), ConversionError);
}

TEST(DateOrderSurvey, FilesAndMissingPathsAreNotRefusedAsPipes) {
    TempDir dir;
    EXPECT_EQ(ReadsOnlyOnce(dir.Write("log.txt", "06/15/07,1432,W1AW\r\n")), std::nullopt);
    EXPECT_EQ(ReadsOnlyOnce(dir.File("missing.txt")), std::nullopt);
    EXPECT_EQ(ReadsOnlyOnce(dir.path().string()), std::nullopt);
    EXPECT_THROW(OpenToSurvey(dir.File("missing.txt")), ConversionError);
}

}  // namespace
}  // namespace kestrane
