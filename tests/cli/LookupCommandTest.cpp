// Runs the built kestrane2adif-cli lookup end to end over a small lookup
// database.

#include <ostream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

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

    CommandResult Lookup(const std::string& calls, const std::string& stdinPath = "/dev/null") {
        std::vector<std::string> arguments = {"lookup", "--data-dir", dir.path().string()};
        for (std::string& call : Words(calls)) arguments.push_back(std::move(call));
        return RunCli(arguments, dir, stdinPath);
    }

    TempDir dir;
};

TEST_F(LookupCommandTest, PrintsNumberAndNameOrTheProblemLineOfEachCall) {
    const CommandResult result = Lookup("W1AW dl1abc KH6/W1AW QZ9ZZ AB1/CD2 K1ABC/MM");
    EXPECT_EQ(result.out,
              "W1AW\t291\tUnited States\n"
              "dl1abc\t230\tGermany\n"
              "KH6/W1AW\t110\tHawaii\n"
              "QZ9ZZ\t\tCould not find country for QZ9ZZ\n"
              "AB1/CD2\t\tCould not determine which part of AB1/CD2 to use.\n"
              "K1ABC/MM\t\t\n");
    EXPECT_EQ(result.exitCode, 1) << result.err;
}

TEST_F(LookupCommandTest, ExitsZeroWhenEveryCallResolves) {
    const CommandResult result = Lookup("W1AW DL1ABC");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "W1AW\t291\tUnited States\nDL1ABC\t230\tGermany\n");
}

struct OneCall {
    std::string call;
    std::string out;
    int exitCode;
};

void PrintTo(const OneCall& c, std::ostream* out) { *out << c.call; }

class LookupOfOneCall : public LookupCommandTest, public ::testing::WithParamInterface<OneCall> {};

// An alias that leads to no country is a problem like any other; a
// maritime mobile call that no alias lists is in no entity and no problem.
TEST_P(LookupOfOneCall, ExitStatusTellsWhetherTheCallResolved) {
    const CommandResult result = Lookup(GetParam().call);
    EXPECT_EQ(result.out, GetParam().out);
    EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, LookupOfOneCall,
    ::testing::Values(OneCall{"ZZ1ZZ", "ZZ1ZZ\t\tCould not find country for ZZ1ZZ\n", 1},
                      OneCall{"K2ABC/MM", "K2ABC/MM\t\tCould not find country for K2ABC/MM\n", 1},
                      OneCall{"K1ABC/MM", "K1ABC/MM\t\t\n", 0}),
    [](const auto& info) { return testing::TestNameOf(info.param.call); });

TEST_F(LookupCommandTest, ReadsCallsFromStandardInputWhenNoneAreGiven) {
    WriteBytes(dir.File("calls.txt"), "W1AW\r\n\n  DL1ABC \nQZ9ZZ");
    const CommandResult result = Lookup("", dir.File("calls.txt"));
    EXPECT_EQ(result.out, "W1AW\t291\tUnited States\nDL1ABC\t230\tGermany\nQZ9ZZ\t\tCould not find country for QZ9ZZ\n");
    EXPECT_EQ(result.exitCode, 1);
}

TEST_F(LookupCommandTest, CountryListWithoutNamesGivesEmptyNames) {
    jet::Table alias{"Alias", {{"pfx", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {{"W", "K"}}};
    jet::Table countries{"C_List", {{"CID", jet::ColumnType::Text}, {"ADIF", jet::ColumnType::LongInteger}},
                         {{"K", 291}}};
    jet::WriteJet4Database(dir.File("lookup.mdb"), {alias, countries});
    const CommandResult result = Lookup("W1AW");
    EXPECT_EQ(result.out, "W1AW\t291\t\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
}

TEST_F(LookupCommandTest, UnusableDatabaseIsAnError) {
    WriteBytes(dir.File("lookup.mdb"), "not a database");
    const CommandResult result = Lookup("W1AW");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.rfind("Error opening database.\n", 0), 0u) << result.err;
}

}  // namespace
}  // namespace kestrane::cli
