// lookup --date over a lookup database that make-lookup builds from the
// country file Debian ships and the entity history built into it: the
// entity a call counted for on a contact's date and time. Each case names
// where its answer comes from: the award program's current and deleted
// entities list (Current_Deleted.txt, January 2026, below "the list"), its
// announcements, and for the controls today's country file.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::TempDir;

struct DatedCase {
    const char* call;
    const char* date;  // the value of --date
    const char* number;
    const char* source;
};

void PrintTo(const DatedCase& c, std::ostream* out) { *out << c.call << " on " << c.date; }

const DatedCase kCases[] = {
    {"Y21ABC", "19890601", "229", "the list: German Democratic Republic, DM and Y2-Y9, 1973-09-17 to 1990-10-02"},
    {"Y21ABC", "199010022359", "229", "the list: the German Democratic Republic's last day"},
    {"Y21ABC", "19901003", "230", "the list: from 1990-10-03 Y2-Y9 count for the Federal Republic"},
    {"DM2ABC", "19700101", "81", "the list: Germany (81) until 1973-09-16"},
    {"DM2ABC", "19730917", "229", "the list: the German Democratic Republic's first day"},
    {"OK1ABC", "199212312359", "218", "the list: Czechoslovakia until 1992-12-31"},
    {"OK1ABC", "19930101", "503", "the list: Czech Republic from 1993-01-01"},
    {"OM3ABC", "19921231", "218", "the list: Czechoslovakia until 1992-12-31"},
    {"OM3ABC", "19930101", "504", "the list: Slovak Republic from 1993-01-01"},
    {"PJ2T", "20050601", "85", "the list: Netherlands Antilles until 2010-10-10 04:00 UTC"},
    {"PJ2T", "201010100359", "85", "ARLD038: the Netherlands Antilles end at 2010-10-10 04:00 UTC"},
    {"PJ2T", "201010100400", "517", "ARLD038: Curacao from 2010-10-10 04:00 UTC"},
    {"PJ9JT", "20050601", "85", "the list: PJ9 was the Netherlands Antilles' (Curacao)"},
    {"ZS9A", "19930601", "488", "the list: Walvis Bay, ZS9, 1977-09-01 to 1994-02-28"},
    {"ZS9A", "19940301", "462", "today's country file: ZS is South Africa"},
    {"KH5K", "20100601", "134", "the list: Kingman Reef, deleted 2016-03-29"},
    {"KH5K", "20160329", "197", "today's country file: KH5 is Palmyra and Jarvis"},
    {"4O3A", "20050601", "296", "the list: Montenegro from 2006-06-28; 4O was Serbia and Montenegro's"},
    {"4O3A", "20060628", "514", "the list: Montenegro from 2006-06-28"},
    {"4W1A", "19880101", "154", "the list: Yemen Arab Republic, 4W, until 1990-05-21"},
    {"Z81D", "20110713", "466", "the list: South Sudan from 2011-07-14; before, Sudan"},
    {"Z81D", "20110714", "521", "the list: South Sudan from 2011-07-14"},
    {"R1MV", "20120216", "151", "the list: Malyj Vysotskij, deleted 2012-02-16"},
    {"R1MV", "20120217", "54", "today's country file: R1 is European Russia"},
    {"KH8S/K3UY", "200607220000", "9", "ARLD031: Swains Island from 2006-07-22 00:01 UTC; before, American Samoa"},
    {"KH8S/K3UY", "200607220001", "515", "ARLD031: Swains Island from 2006-07-22 00:01 UTC"},
    {"W1AW", "19900101", "291", "today's country file: an unchanged control"},
    {"DL1ABC", "20000101", "230", "today's country file: an unchanged control"},
    {"JA1ABC", "19800101", "339", "today's country file: an unchanged control"},
};

class DatedLookup : public ::testing::TestWithParam<DatedCase> {
protected:
    static void SetUpTestSuite() {
        folder = new TempDir;
        const CommandResult made =
            RunCli({"make-lookup", KESTRANE_COUNTRY_FILE, folder->File("lookup.mdb")}, *folder);
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }

    static CommandResult Lookup(const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"lookup", "--data-dir", folder->path().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunCli(arguments, *folder);
    }

    static TempDir* folder;
};

TempDir* DatedLookup::folder = nullptr;

TEST_P(DatedLookup, GivesTheEntityTheCallCountedForThen) {
    const DatedCase& c = GetParam();
    const CommandResult result = Lookup({"--date", c.date, c.call});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, result.out.find('\t', std::string(c.call).size() + 1)),
              std::string(c.call) + '\t' + c.number)
        << c.source << "\n" << result.out;
}

INSTANTIATE_TEST_SUITE_P(Calls, DatedLookup, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::string(info.param.call).substr(0, 4) + "_" + info.param.date + "_" + std::to_string(info.index);
});

// Kosovo (the list: from 2018-01-21) was no entity before: the call is
// reported like one without a country. Without --date the answer is today's.
TEST_F(DatedLookup, CallsOfNoEntityThenAreReportedAndTodayIsTheDefault) {
    EXPECT_EQ(Lookup({"--date", "20170601", "Z60A"}).out, "Z60A\t\tCould not find country for Z60A\n");
    const CommandResult today = Lookup({"Y21ABC", "Z60A"});
    EXPECT_EQ(today.out.substr(0, 11), "Y21ABC\t230\t");
    EXPECT_NE(today.out.find("Z60A\t522\t"), std::string::npos) << today.out;
}

TEST_F(DatedLookup, RefusesADateThatIsNone) {
    for (const char* date : {"1989061", "2010101004", "19890230", "198906012400", "1989-06-01"}) {
        const CommandResult result = Lookup({"--date", date, "Y21ABC"});
        EXPECT_EQ(result.exitCode, 2) << date;
        EXPECT_NE(result.err.find("not a day YYYYMMDD or a moment YYYYMMDDHHMM"), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace kestrane::cli
