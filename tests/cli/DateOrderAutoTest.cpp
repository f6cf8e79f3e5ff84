// "--date-order auto" run end to end: the log's own dates choose the order,
// and a log that cannot settle it is refused before anything is written.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "FileFault.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A "Ver 3.06" line of a contact with W1AW on the given date column.
std::string ContactOn(const std::string& date) {
    // The date is the first field and the rest of the line is constant, so the lines of a log
    // differ only in what the date order is chosen from.
    return date + ",1432,W1AW,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,Texas,W\r\n";
}

class DateOrderAutoTest : public ::testing::Test {
protected:
    // W1AW resolves through the prefix W, so the contacts themselves give the run no cause for a
    // problem report.
    DateOrderAutoTest() {
        testing::WriteLookupDatabase(dir.File("lookup.mdb"), {{"W", "K"}}, {{"K", 291, "United States"}});
    }

    // The fixed words end in --date-order, so dateOrder must come first in the list appended to
    // them. The test's folder is also the data folder, which is why a KSTR.ERR would appear there.
    CommandResult Convert(const std::string& source, const std::string& dateOrder = "auto") const {
        std::vector<std::string> arguments = Words("convert --operator N0CALL --layout ver306 --date-order");
        arguments.insert(arguments.end(), {dateOrder, "--data-dir", dir.path().string(), source, Output()});
        return RunCli(arguments, dir);
    }

    std::string Output() const { return dir.File("out.adi"); }

    TempDir dir;
};

struct ChosenCase {
    const char* name;
    std::vector<std::string> dates;
    const char* chosen;
    std::vector<std::string> qsoDates;
    const char* steps;  // "F of S" steps forward in time under chosen
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ChosenCase& c, std::ostream* out) { *out << c.name; }

const ChosenCase kChosenCases[] = {
    {"MonthFirst", {"06/15/99", "12/31/99"}, "MMDDYY", {"19990615", "19991231"}, "1 of 1"},
    {"DayFirst", {"15/06/99", "31/12/99"}, "DDMMYY", {"19990615", "19991231"}, "1 of 1"},
    {"YearFirst", {"99/06/15", "99/12/31"}, "YYMMDD", {"19990615", "19991231"}, "1 of 1"},
    {"YearThenDay", {"99/15/06", "99/31/12"}, "YYDDMM", {"19990615", "19991231"}, "1 of 1"},
    // Most lines decide; a line that fits only another order is reported.
    {"TheMostLinesWin", {"06/15/99", "12/31/99", "01/02/03", "31/12/99"}, "MMDDYY",
     {"19990615", "19991231", "20030102"}, "2 of 2"},
    // Every day is 12 or less: the log's time order decides.
    {"TimeOrderWithDaysUpToTwelve", {"05/01/07", "10/01/07", "02/02/07", "08/02/07", "01/03/07"}, "DDMMYY",
     {"20070105", "20070110", "20070202", "20070208", "20070301"}, "4 of 4"},
    // YYDDMM, which no locale writes, gives way when the dates fit another
    // order just as well.
    {"YearFirstOverYearThenDay", {"99/01/02"}, "YYMMDD", {"19990102"}, "0 of 0"},
    // A few dates typed wrong do not change it.
    {"AFewWrongDates", {"05/01/07", "10/01/07", "01/02/07", "02/30/07", "08/02/07", "01/03/07", "05/03/07"}, "DDMMYY",
     {"20070105", "20070110", "20070201", "20070208", "20070301", "20070305"}, "5 of 5"},
};

class ChosenOrder : public DateOrderAutoTest, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(ChosenOrder, IsSaidAndUsed) {
    std::string log;
    for (const std::string& date : GetParam().dates) log += ContactOn(date);
    const std::size_t dated = GetParam().qsoDates.size();
    const CommandResult result = Convert(dir.Write("qso.txt", log));

    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string said = "convert: date order " + std::string(GetParam().chosen) + ": " + std::to_string(dated) +
                             " of " + std::to_string(GetParam().dates.size()) +
                             " lines give a calendar date up to today, " + GetParam().steps +
                             " steps forward in time\n";
    EXPECT_EQ(result.err.substr(0, said.size()), said) << result.err;
    EXPECT_NE(result.err.find(std::to_string(dated) + " QSO's written.\n"), std::string::npos) << result.err;
    const std::string output = ReadBytes(Output());
    for (const std::string& qsoDate : GetParam().qsoDates) {
        EXPECT_NE(output.find("<QSO_DATE:8>" + qsoDate), std::string::npos) << qsoDate;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChosenOrder, ::testing::ValuesIn(kChosenCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    std::vector<std::string> dates;
    // The message after "convert: ", with @ for the source's path.
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

const RefusedCase kRefusedCases[] = {
    {"DaysUpToTwelve", {"01/02/99", "11/12/99"}, "the dates fit DDMMYY and MMDDYY: choose one with --date-order"},
    {"EveryOrder", {"01/01/01"}, "the dates fit DDMMYY, MMDDYY, YYDDMM and YYMMDD: choose one with --date-order"},
    // Days up to 12 and no time order: nothing decides.
    {"Shuffled", {"05/01/07", "02/02/07", "10/01/07", "01/03/07", "08/02/07"},
     "the dates fit DDMMYY, MMDDYY, YYDDMM and YYMMDD: choose one with --date-order"},
    {"NoDateAtAll", {"1999-6-15", "15.6.1999"}, "no line of @ has a date in any order: choose one with --date-order"},
};

class RefusedOrder : public DateOrderAutoTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedOrder, ExitsTwoBeforeWriting) {
    std::string log;
    for (const std::string& date : GetParam().dates) log += ContactOn(date);
    const std::string source = dir.Write("qso.txt", log);
    const CommandResult result = Convert(source);

    std::string message = GetParam().message;
    // Only the case without any date has an @; the other messages stay as they are.
    if (const std::size_t at = message.find('@'); at != std::string::npos) message.replace(at, 1, source);
    EXPECT_EQ(result.exitCode, 2);
    // The whole of stderr is compared, so a refused run may not also announce a chosen order.
    EXPECT_EQ(result.err, "convert: " + message + "\n");
    EXPECT_FALSE(FileExists(Output()));
    EXPECT_FALSE(FileExists(dir.File("KSTR.ERR")));
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedOrder, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadOnceCase {
    const char* name;
    // Makes what stands at the path.
    void (*make)(const std::string& path);
    const char* what;
};

void PrintTo(const ReadOnceCase& c, std::ostream* out) { *out << c.name; }

void MakePipe(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }

// A socket's file stays in its folder when the socket is closed.
void MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    path.copy(address.sun_path, path.size());
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    ASSERT_EQ(bound, 0);
}

void MakeDevice(const std::string& path) { std::filesystem::create_symlink("/dev/null", path); }

class ReadOnlyOnce : public DateOrderAutoTest, public ::testing::WithParamInterface<ReadOnceCase> {};

// The survey would empty a pipe; it is refused at once, without waiting for
// a writer that never comes, and so is whatever else can be read only once,
// each called what it is.
TEST_P(ReadOnlyOnce, IsRefusedAndCalledWhatItIs) {
    const std::string source = dir.File("qso.txt");
    GetParam().make(source);
    const CommandResult result = Convert(source);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.err, "convert: --date-order auto reads the log twice, and " + source + " is " +
                              GetParam().what + ", which can be read only once: choose one with --date-order\n");
    EXPECT_FALSE(FileExists(Output()));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadOnlyOnce,
                         ::testing::Values(ReadOnceCase{"Pipe", MakePipe, "a pipe"},
                                           ReadOnceCase{"Socket", MakeSocket, "a socket"},
                                           ReadOnceCase{"Device", MakeDevice, "a device"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another log renamed over the path once the survey has read it to its
// end: the run converts the log it surveyed, under the order it found,
// not the other log under that order.
TEST_F(DateOrderAutoTest, ConvertsTheLogItSurveyedWhenAnotherIsRenamedOverIt) {
    const std::string source = dir.Write("qso.txt", ContactOn("15/06/99") + ContactOn("31/12/99"));
    // Dates that only MMDDYY reads: under DDMMYY neither line is a contact.
    const std::string other = ContactOn("06/15/98") + ContactOn("12/31/98");
    const std::string replacement = dir.Write("other.txt", other);
    std::vector<std::string> arguments = Words("convert --operator N0CALL --layout ver306 --date-order auto");
    arguments.insert(arguments.end(), {"--data-dir", dir.path().string(), source, Output()});

    const CommandResult result =
        testing::RunToEnd(testing::WithFileFault(testing::ReplacedAtItsEnd(source, replacement), CliCommand(arguments)),
                          dir);

    ASSERT_EQ(ReadBytes(source), other) << "the other log never took the path";
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              "convert: date order DDMMYY: 2 of 2 lines give a calendar date up to today, 1 of 1 steps forward in "
              "time\n2 QSO's written.\n");
    const std::string output = ReadBytes(Output());
    EXPECT_NE(output.find("<QSO_DATE:8>19990615"), std::string::npos) << output;
    EXPECT_NE(output.find("<QSO_DATE:8>19991231"), std::string::npos) << output;
    EXPECT_FALSE(FileExists(dir.File("KSTR.ERR")));
}

// Every sample .TXT log settles its own order (the orders of
// samples/README.md), qso-awkward.txt's dates, which read as YYDDMM as well,
// and qso-awkward-other.txt's, which read as DDMMYY with years to 2029, among
// them.
TEST_F(DateOrderAutoTest, EverySampleLogSettlesItsOwnOrder) {
    const std::pair<const char*, const char*> samples[] = {
        {"qso-ver306.txt", "MMDDYY"},         {"qso-other.txt", "DDMMYY"},         {"qso-awkward.txt", "MMDDYY"},
        {"qso-awkward-other.txt", "YYMMDD"},  {"qso-accents-cp1252.txt", "DDMMYY"}, {"qso-accents-utf8.txt", "YYMMDD"},
        {"qso-legacy.txt", "MMDDYY"},
    };
    for (const auto& [log, order] : samples) {
        const CommandResult result = Convert(std::string(KESTRANE_SAMPLES_DIR) + "/" + log);
        EXPECT_EQ(result.exitCode, 0) << log << ": " << result.err;
        EXPECT_EQ(result.err.rfind("convert: date order " + std::string(order) + ": ", 0), 0u) << log << ": " << result.err;
    }
}

TEST_F(DateOrderAutoTest, AMissingLogIsAnError) {
    const CommandResult result = Convert(dir.File("missing.txt"));
    // A log that cannot be found gives 1, unlike the 2 of a log whose order cannot be settled.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(dir.File("missing.txt")), std::string::npos) << result.err;
}

TEST_F(DateOrderAutoTest, IsAcceptedInAnyCaseAndAFixedRecordLogNeedsNoOrder) {
    const CommandResult text = Convert(dir.Write("qso.txt", ContactOn("06/15/99")), "AUTO");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    std::string record(256, ' ');
    // The text is exactly 16 characters long, which keeps the record at 256 bytes: date at 0, time
    // at 7, call at 12.
    record.replace(0, 16, "990615 1432 W1AW");
    const CommandResult fixed = Convert(dir.Write("qso.dat", std::string(261, '\0') + record));
    EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
    // The exact match shows that no date order line is printed, although auto was passed.
    EXPECT_EQ(fixed.err, "1 QSO's written.\n");
}

}  // namespace
}  // namespace kestrane::cli
