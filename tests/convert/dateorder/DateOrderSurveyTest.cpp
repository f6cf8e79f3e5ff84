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

// The day the cases are weighed on.
constexpr std::string_view kToday = "20270104";

struct SurveyCase {
    const char* name;
    std::string log;
    std::size_t lines;
    std::array<std::size_t, 4> datedLines;  // MMDDYY, DDMMYY, YYMMDD, YYDDMM
    std::vector<DateOrder> best;
    std::string_view today = kToday;
};

// Dates of a log kept in time order, in the order DDMMYY, every day 12 or
// less: every order reads them as calendar dates.
std::string LogOfDates(std::initializer_list<const char*> dates) {
    std::string log;
    for (const char* date : dates) log += std::string(date) + ",1432,W1AW\r\n";
    return log;
}

// qso-awkward-other.txt's dates, YYMMDD: read as DDMMYY some lie after the
// day the cases are weighed on.
const std::string kAwkwardOtherDates = LogOfDates({"23-08-25", "23-08-25", "23-08-26", "24-02-29", "23-02-29",
                                                   "23-08-27"});

const SurveyCase kSurveyCases[] = {
    {"MonthFirst", "06/15/07,1432,W1AW\r\n12/31/99,0900,K5ABC\r\n01/02/03,1000,N6XYZ\r\n", 3, {3, 1, 1, 2}, {kMD}},
    {"DayFirst", "15/06/07,1432,W1AW\r\n31/12/99,0900,K5ABC\r\n01/02/03,1000,N6XYZ\r\n", 3, {1, 3, 2, 2}, {kDM}},
    {"YearFirst", "99/12/31,0900,K5ABC\n07/06/15,1432,W1AW\n", 2, {1, 1, 2, 0}, {kYM}},
    {"YearThenDay", "99/31/12,0900,K5ABC\n07/15/06,1432,W1AW\n", 2, {1, 0, 0, 2}, {kYD}},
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
    // Every day 12 or less: time order decides, when it is clear.
    {"TimeOrderDecides", LogOfDates({"05/01/07", "10/01/07", "02/02/07", "08/02/07", "01/03/07"}), 5,
     {5, 5, 5, 5}, {kDM}},
    {"TimeOrderWithAWrongDate",
     LogOfDates({"05/01/07", "10/01/07", "02/02/07", "01/02/07", "08/02/07", "01/03/07", "05/03/07", "09/03/07"}), 8,
     {8, 8, 8, 8}, {kDM}},
    {"ShuffledIsRefused", LogOfDates({"05/01/07", "02/02/07", "10/01/07", "01/03/07", "08/02/07"}), 5, {5, 5, 5, 5},
     {kMD, kDM, kYM, kYD}},
    // A date after today is no date: years read from days lie ahead.
    {"AfterTodayIsNoDate", kAwkwardOtherDates, 6, {0, 3, 5, 0}, {kYM}},
    // A log of one year up to 2012 reads as MMDDYY and YYDDMM alike: the
    // order that no locale writes gives way (qso-awkward.txt's dates).
    {"MonthFirstOverYearThenDay",
     LogOfDates({"06/15/07", "06/16/07", "\" 8/ 5/23\"", "13/01/07", "02/29/00", "02/29/04", "04/31/01", "06/18/07"}),
     8, {6, 2, 2, 6}, {kMD}},
    {"YearThenDayWhenTheDatesSayIt", LogOfDates({"13/15/06", "13/16/06", "13/30/06"}), 3, {0, 0, 0, 3}, {kYD}},
    // Once those years are past, the dates cannot settle it.
    {"AfterThoseYearsUndecided", kAwkwardOtherDates, 6, {0, 6, 5, 0}, {kDM, kYM}, "20300101"},
};

class SurveyCases : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(SurveyCases, WeighTheDatesUnderEachOrder) {
    TempDir dir;
    SystemFile log = OpenToSurvey(dir.Write("log.txt", GetParam().log));
    const DateOrderSurvey survey = SurveyDateOrders(log, GetParam().today);
    EXPECT_EQ(survey.lines, GetParam().lines);
    for (std::size_t order = 0; order < 4; ++order) {
        EXPECT_EQ(survey.evidence[order].datedLines, GetParam().datedLines[order]) << order;
    }
    std::vector<DateOrder> best = GetParam().best;
    std::sort(best.begin(), best.end());
    EXPECT_EQ(survey.best, best);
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
    EXPECT_EQ(SurveyDateOrders(log, kToday).best, std::vector<DateOrder>{kDM});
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
