// Runs the built kestrane2adif-cli lookup end to end over a small lookup
// database.

#include <fcntl.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "JetWriter.h"
#include "LookupFixture.h"
#include "TempDir.h"
#include "TestName.h"

namespace kestrane::cli {
namespace {

using testing::TempDir;
using testing::WriteBytes;

class LookupCommandTest : public ::testing::Test {
protected:
    LookupCommandTest() {
        // ZZ names a country that C_List lacks; K2ABC/MM names none.
        testing::WriteLookupDatabase(dir.File("lookup.mdb"),
                                     {{"K", "K"}, {"W", "K"}, {"DL", "DL"}, {"KH6", "KH6"}, {"ZZ", "ZZ"},
                                      {"K2ABC/MM", std::monostate{}}},
                                     {{"K", 291, "United States"}, {"DL", 230, "Germany"}, {"KH6", 110, "Hawaii"}});
    }

    // With an empty calls string no call is passed, and the command then reads its standard input.
    // The default /dev/null makes that input end at once, so a run never waits on the terminal of
    // whoever runs the tests.
    CommandResult Lookup(const std::string& calls, const std::string& stdinPath = "/dev/null") {
        std::vector<std::string> arguments = {"lookup", "--data-dir", dir.path().string()};
        for (std::string& call : Words(calls)) arguments.push_back(std::move(call));
        return RunCli(arguments, dir, stdinPath);
    }

    TempDir dir;
};

// The call is printed as it was typed but matched without regard to case: dl1abc finds DL and 230.
// In KH6/W1AW the part KH6 decides, hence 110 and not 291. A problem leaves the number empty and
// puts its text in the name column.
TEST_F(LookupCommandTest, PrintsNumberAndNameOrTheProblemLineOfEachCall) {
    const CommandResult result = Lookup("W1AW dl1abc KH6/W1AW QZ9ZZ AB1/CD2 K1ABC/MM");
    EXPECT_EQ(result.out,
              "W1AW\t291\tUnited States\n"
              "dl1abc\t230\tGermany\n"
              "KH6/W1AW\t110\tHawaii\n"
              "QZ9ZZ\t\tCould not find country for QZ9ZZ\n"
              "AB1/CD2\t\tCould not determine which part of AB1/CD2 to use.\n"
              "K1ABC/MM\t\t\n");
    // One unresolved call is enough for exit code 1, though the other calls were answered.
    EXPECT_EQ(result.exitCode, 1) << result.err;
}

TEST_F(LookupCommandTest, ExitsZeroWhenEveryCallResolves) {
    const CommandResult result = Lookup("W1AW DL1ABC");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "W1AW\t291\tUnited States\nDL1ABC\t230\tGermany\n");
}

// A call with the exact line and exit code that it must give when it is the only argument.
struct OneCall {
    std::string call;
    std::string out;
    int exitCode;
};

void PrintTo(const OneCall& c, std::ostream* out) { *out << c.call; }

// Joins the fixture's database with a parameter, so that each call is looked up in a run of its
// own and the exit code speaks for that call alone.
class LookupOfOneCall : public LookupCommandTest, public ::testing::WithParamInterface<OneCall> {};

// An alias that leads to no country is a problem like any other; a
// maritime mobile call that no alias lists is in no entity and no problem.
TEST_P(LookupOfOneCall, ExitStatusTellsWhetherTheCallResolved) {
    const CommandResult result = Lookup(GetParam().call);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
}

// ZZ1ZZ reaches alias ZZ, whose country has no row in C_List; K2ABC/MM is itself an alias, with a
// null country. K1ABC/MM matches no alias as a whole and ends with 0. TestNameOf makes the test
// names, since a slash is not allowed in one.
INSTANTIATE_TEST_SUITE_P(
    Calls, LookupOfOneCall,
    ::testing::Values(OneCall{"ZZ1ZZ", "ZZ1ZZ\t\tCould not find country for ZZ1ZZ\n", 1},
                      OneCall{"K2ABC/MM", "K2ABC/MM\t\tCould not find country for K2ABC/MM\n", 1},
                      OneCall{"K1ABC/MM", "K1ABC/MM\t\t\n", 0}),
    [](const auto& info) { return testing::TestNameOf(info.param.call); });

TEST_F(LookupCommandTest, ReadsCallsFromStandardInputWhenNoneAreGiven) {
    // Covers a line ending in CR LF, an empty line, blanks around a call and a last line without a
    // line feed. The empty line gets no answer, so three lines come out.
    WriteBytes(dir.File("calls.txt"), "W1AW\r\n\n  DL1ABC \nQZ9ZZ");
    const CommandResult result = Lookup("", dir.File("calls.txt"));
    EXPECT_EQ(result.out, "W1AW\t291\tUnited States\nDL1ABC\t230\tGermany\nQZ9ZZ\t\tCould not find country for QZ9ZZ\n");
    EXPECT_EQ(result.exitCode, 1);
}

// A line over the cap and the one output line that must answer it.
struct LongLineCase {
    std::string name;
    std::string line;  // without its line feed
    std::string answer;
};

void PrintTo(const LongLineCase& c, std::ostream* out) { *out << c.name; }

// 1048576 bytes, the longest line that is still taken as a call; the shorter case below goes one
// byte beyond it.
constexpr std::size_t kLineCap = std::size_t{1} << 20;

// The answer quotes the first 64 bytes and the whole length: 1048576 + 1 = 1048577 for the first
// case, 4 + 5 * 1048576 = 5242884 for the second, whose quoted start is W1AW and 60 times B.
const LongLineCase kLongLines[] = {
    {"OneByteOverTheCap", std::string(kLineCap + 1, 'A'),
     std::string(64, 'A') + " ... (1048577 bytes)\t\tCall too long\n"},
    {"ManyTimesTheCap", "W1AW" + std::string(5 * kLineCap, 'B'),
     "W1AW" + std::string(60, 'B') + " ... (5242884 bytes)\t\tCall too long\n"},
};

class LookupOfALongLine : public LookupCommandTest, public ::testing::WithParamInterface<LongLineCase> {};

// A line longer than 1 MiB is no call: it is answered by its start and its
// length, and every call after it is answered as usual.
TEST_P(LookupOfALongLine, IsAnsweredCallTooLongAndTheNextCallsStillAre) {
    // The call in front shows that answers given earlier survive, the one behind that reading
    // resumes exactly at the next line.
    WriteBytes(dir.File("calls.txt"), "DL1ABC\n" + GetParam().line + "\nW1AW\n");
    const CommandResult result = Lookup("", dir.File("calls.txt"));
    // Compared with EXPECT_TRUE and shown only up to 300 characters, as EXPECT_EQ would print
    // megabytes if the line were echoed whole.
    EXPECT_TRUE(result.out == "DL1ABC\t230\tGermany\n" + GetParam().answer + "W1AW\t291\tUnited States\n")
        << result.out.substr(0, 300);
    EXPECT_EQ(result.exitCode, 1) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, LookupOfALongLine, ::testing::ValuesIn(kLongLines),
                         [](const auto& info) { return info.param.name; });

// A line of 256 MiB (a hole of NUL bytes, which costs no disk) must not be
// held whole: the command needs hardly more memory for it than for one
// short call (a sanitizer's own share, large as it is, is in both).
TEST_F(LookupCommandTest, HugeLineKeepsMemoryFlat) {
    // 256 * 1048576 = 268435456, the length that the answer must state.
    constexpr long kLineBytes = 256L << 20;
    // 32768 KiB, or 32 MiB: an eighth of the line, so a run that held the line whole would go well
    // past it.
    constexpr long kAllowedGrowthKiB = 32L << 10;
    const std::string calls = dir.File("calls.txt");
    {
        const int fd = ::open(calls.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string tail = "\nW1AW\n";
        // Writing at offset kLineBytes of an empty file leaves all bytes before it as a hole that
        // reads as NUL; the line feed in tail ends that line. The outcome is kept in a variable so
        // that fd is closed before an assertion can leave the test.
        const bool written = ::pwrite(fd, tail.data(), tail.size(), kLineBytes) == static_cast<ssize_t>(tail.size());
        ::close(fd);
        ASSERT_TRUE(written);
    }
    WriteBytes(dir.File("short.txt"), "W1AW\n");
    // Starts the child directly because the test needs the peak memory in its ChildExit.
    const auto run = [&](const std::string& input) {
        testing::ChildProcess child(CliCommand({"lookup", "--data-dir", dir.path().string()}),
                                    testing::ChildStreams{.stdinPath = input, .stdoutPath = dir.File("stdout.txt")},
                                    testing::kNoLimits);
        return child.Wait();
    };
    // The short run goes first: both write to stdout.txt, and what is read afterwards must be the
    // output of the long one.
    const testing::ChildExit reference = run(dir.File("short.txt"));
    const testing::ChildExit end = run(calls);
    const std::string out = testing::ReadBytes(dir.File("stdout.txt"));

    EXPECT_TRUE(reference.exited && reference.code == 0) << reference.code;
    EXPECT_TRUE(end.exited && end.code == 1) << end.code;
    EXPECT_EQ(out, std::string(64, '\0') + " ... (268435456 bytes)\t\tCall too long\nW1AW\t291\tUnited States\n");
    EXPECT_LT(end.peakMemoryKiB, reference.peakMemoryKiB + kAllowedGrowthKiB)
        << "the line was held in memory: " << end.peakMemoryKiB << " KiB against " << reference.peakMemoryKiB
        << " KiB for one short call";
}

TEST_F(LookupCommandTest, CountryListWithoutNamesGivesEmptyNames) {
    namespace countries = testing::schema::countries;
    // Has the columns for the id and the number but none for the name, so the lookup must answer
    // with an empty third column and still count the call as resolved.
    const jet::Table countryTable{countries::kTable,
                                  {{countries::kCountryId, jet::ColumnType::Text},
                                   {countries::kDxcc, jet::ColumnType::LongInteger}},
                                  {{"K", 291}}};
    jet::WriteJet4Database(dir.File("lookup.mdb"), {testing::AliasTable({{"W", "K"}}), countryTable});
    const CommandResult result = Lookup("W1AW");
    EXPECT_EQ(result.out, "W1AW\t291\t\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(LookupCommandTest, UnusableDatabaseIsAnError) {
    WriteBytes(dir.File("lookup.mdb"), "not a database");
    const CommandResult result = Lookup("W1AW");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    // rfind with position 0 matches only at the very start, so the message must come first in
    // stderr; more may follow it.
    EXPECT_EQ(result.err.rfind("Error opening database.\n", 0), 0u) << result.err;
}

}  // namespace
}  // namespace kestrane::cli
