// Runs the built kestrane2adif-cli convert end to end: a data folder with a
// lookup database and a state table, a source log, and the files it writes.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::FileExists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The start of the output for a .txt source. A .dat source gives kHeader1, which differs in the
// version only.
const std::string kHeader2 =
    "ADIF conversion by Varnhold <ADIF_VER:3>2.0\r\nFor support: " KESTRANE_SUPPORT_ADDRESS "<EOH>\r\n";
const std::string kHeader1 =
    "ADIF conversion by Varnhold <ADIF_VER:3>1.0\r\nFor support: " KESTRANE_SUPPORT_ADDRESS "<EOH>\r\n";

// The two options a .txt source cannot do without; the ConvertUsage cases leave out or spoil one
// of them at a time.
const std::string kTextOptions = "--date-order MMDDYY --layout ver306";

class ConvertCommandTest : public ::testing::Test {
protected:
    ConvertCommandTest() {
        // W and K both lead to the key K, so w1aw gets 291. No prefix matches 9X9X, which the
        // tests use as the call without a country.
        testing::WriteLookupDatabase(dir.File("lookup.mdb"),
                                     {{"K", "K"}, {"W", "K"}, {"DL", "DL"}, {"KH6", "KH6"}},
                                     {{"K", 291, "United States"}, {"DL", 230, "Germany"}, {"KH6", 110, "Hawaii"}});
        WriteBytes(dir.File("States.txt"), "Texas=TX\r\nHawaii=HI\r\n");
    }

    // Converts source (in dir) to output with options and the data folder dir.
    CommandResult ConvertTo(const std::string& options, const std::string& source, const std::string& output) {
        std::vector<std::string> arguments = Words("convert --operator N0CALL " + options);
        // output is passed on as given and not placed in dir, so that a test can name "-" or a
        // path in a folder that does not exist.
        arguments.insert(arguments.end(), {"--data-dir", dir.path().string(), dir.File(source), output});
        return RunCli(arguments, dir);
    }

    CommandResult Convert(const std::string& options, const std::string& source) {
        return ConvertTo(options, source, dir.File("out.adi"));
    }

    TempDir dir;
};

// The three lines take three paths. The first converts fully. The second has a one-digit month and
// goes to the problem file only. The third is written, but with an empty DXCC, and is named as a
// problem as well. So three lines give 2 written and 2 with problems: the two counts overlap.
TEST_F(ConvertCommandTest, TextLogConvertsWithCountriesStatesAndProblems) {
    WriteBytes(dir.File("qso.txt"),
               "06/15/07,1432,w1aw,599,579,20M,14.025,CW,100,Hiram,Newington,,,,L,N,5,Texas,W\r\n"
               "6/15/07,1440,DL1ABC,599,579,20M,14.030,CW,100,Jo,Berlin,,,,N,N,14,Texas,DL\r\n"
               "06/15/07,1445,9X9X,599,579,20M,14.030,CW,100,Al,Nowhere,,,,N,N,5,Texas,9X\r\n");
    const CommandResult result = Convert(kTextOptions, "qso.txt");

    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The call keeps its lower case although the lookup finds its country, and the L of the log's
    // first QSL column becomes R. Texas leads to the state TX in the first record; the 9X9X record
    // has Texas as its country too, yet gets no State field.
    EXPECT_EQ(ReadBytes(dir.File("out.adi")),
              kHeader2 +
                  "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432<CALL:4>w1aw<DXCC:3>291"
                  "<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100<NAME:5>Hiram"
                  "<QTH:9>Newington<ADDRESS:0><NOTES:0><QSL_SENT:1>R<QSL_RCVD:1>N<CQZ:1>5<Country:5>Texas<PFX:1>W"
                  "<State:2>TX<EOR>\r\n"
                  "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1445<CALL:4>9X9X<DXCC:0>"
                  "<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.030<MODE:2>CW<TX_PWR:3>100<NAME:2>Al"
                  "<QTH:7>Nowhere<ADDRESS:0><NOTES:0><QSL_SENT:1>N<QSL_RCVD:1>N<CQZ:1>5<Country:5>Texas<PFX:2>9X"
                  "<EOR>\r\n");
    // The lines of the problem file end in CR LF, while the messages on standard error below end
    // in a plain line feed.
    EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")),
              "Bad input record : 6/15/07,1440,DL1ABC,599,579,20M,14.030,CW,100,Jo,Berlin,,,,N,N,14,Texas,DL\r\n"
              "Could not find country for 9X9X\r\n");
    EXPECT_EQ(result.err, "2 QSO's written.\n2 record(s) had problems. See " + dir.File("KSTR.ERR") + "\n");
}

TEST_F(ConvertCommandTest, FixedLogNeedsNoTextOptions) {
    std::string record(256, ' ');
    // Date, time and call lie at offsets 0, 7 and 12. The date has its year first, so 070615
    // becomes 20070615, and no date order is needed. The rest of the record is blank and gives
    // fields of length 0.
    const std::string fields = "070615 1432 DL1ABC";
    record.replace(0, fields.size(), fields);
    WriteBytes(dir.File("log.dat"), std::string(261, '\0') + record);
    const CommandResult result = Convert("", "log.dat");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir.File("out.adi")),
              kHeader1 + "<station_callsign:6>N0CALL<qso_date:8>20070615<time_on:4>1432<call:6>DL1ABC<DXCC:3>230"
                         "<RST_RCVD:0><RST_SENT:0><BAND:0><FREQ:0><MODE:0><TX_PWR:0><NAME:0><COMMENT:0>"
                         "<QSL_SENT:0><QSL_RCVD:0><EOR>\r\n");
    EXPECT_EQ(result.err, "1 QSO's written.\n");
    // A run without problems leaves no problem file behind.
    EXPECT_FALSE(FileExists(dir.File("KSTR.ERR")));
}

struct UsageCase {
    std::string name;
    std::string options;
    std::string source;
};

void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ConvertUsage : public ConvertCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ConvertUsage, IsRefusedWithExitTwoAndNothingWritten) {
    // The source exists, so a missing file cannot be the reason for the refusal.
    WriteBytes(dir.File(GetParam().source), "06/15/07,1432,W1AW\r\n");
    const CommandResult result = Convert(GetParam().options, GetParam().source);
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_FALSE(result.err.empty());
    EXPECT_FALSE(FileExists(dir.File("out.adi")));
    EXPECT_FALSE(FileExists(dir.File("KSTR.ERR")));
}

// UnknownKind has good options and a source name ending in .adi. The other four keep qso.txt and
// have one option missing or wrong; MMYYDD uses the right letters in an order that is not
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertUsage,
    ::testing::Values(UsageCase{"UnknownKind", "--date-order MMDDYY --layout ver306", "qso.adi"},
                      UsageCase{"NoDateOrder", "--layout ver306", "qso.txt"},
                      UsageCase{"NoLayout", "--date-order MMDDYY", "qso.txt"},
                      UsageCase{"BadDateOrder", "--date-order MMYYDD --layout ver306", "qso.txt"},
                      UsageCase{"BadLayout", "--date-order MMDDYY --layout v2", "qso.txt"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ConvertCommandTest, MissingLookupDatabaseStopsBeforeWriting) {
    std::filesystem::remove(dir.File("lookup.mdb"));
    // Output of an earlier run: had the command opened the file for writing before it found the
    // database missing, this text would be gone.
    WriteBytes(dir.File("out.adi"), "previous output");
    WriteBytes(dir.File("qso.txt"), "06/15/07,1432,W1AW,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,Texas,W\r\n");
    const CommandResult result = Convert(kTextOptions, "qso.txt");
    EXPECT_EQ(result.exitCode, 1);
    // rfind from position 0 can match only at the start, so this is a test for a prefix.
    EXPECT_EQ(result.err.rfind("Error opening database.\n", 0), 0u) << result.err;
    // More than one character must follow the fixed first line, so a lone line feed is not enough:
    // some further text has to be there.
    EXPECT_GT(result.err.size(), std::string("Error opening database.\n").size() + 1);
    EXPECT_EQ(ReadBytes(dir.File("out.adi")), "previous output");
}

TEST_F(ConvertCommandTest, EmptyLookupTableIsAWarningAndTheRunGoesOn) {
    // Replaces the fixture's database with one that has a country but no prefixes. Unlike a
    // missing database this does not stop the run: the record is written, and its call is listed
    // as having no country.
    testing::WriteLookupDatabase(dir.File("lookup.mdb"), {}, {{"K", 291, "United States"}});
    WriteBytes(dir.File("qso.txt"), "06/15/07,1432,W1AW,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,Texas,W\r\n");
    const CommandResult result = Convert(kTextOptions, "qso.txt");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Could not open lookup database. ADIF number will be by-passed.\n1 QSO's written.\n"
                          "1 record(s) had problems. See " + dir.File("KSTR.ERR") + "\n");
    EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")), "Could not find country for W1AW\r\n");
}

TEST_F(ConvertCommandTest, HelpNamesEveryOption) {
    const CommandResult result = RunCli({"convert", "--help"}, dir);
    EXPECT_EQ(result.exitCode, 0);
    // The names are looked for in result.out, so the help has to go to standard output.
    for (const char* option :
         {"--operator", "--date-order", "--layout", "--charset", "--data-dir", "SOURCE", "OUTPUT"}) {
        EXPECT_NE(result.out.find(option), std::string::npos) << option;
    }
}

TEST_F(ConvertCommandTest, RunThatStopsExitsOneWithItsMessage) {
    WriteBytes(dir.File("qso.txt"), "06/15/07,1432,W1AW,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,Texas,W\r\n");
    // The folder missing does not exist, so the output cannot be created. The command line itself
    // is well formed, hence exit code 1 and not the 2 of a usage error.
    const CommandResult result = ConvertTo(kTextOptions, "qso.txt", dir.File("missing/out.adi"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(dir.File("missing/out.adi")), std::string::npos) << result.err;
}

TEST_F(ConvertCommandTest, OutputOverTheDataFolderFilesIsRefused) {
    WriteBytes(dir.File("qso.txt"), "06/15/07,1432,w1aw,599,579,20M,14.025,CW,100,Hiram,N,,,,L,N,5,Texas,W\r\n");
    // Kept for the comparison after the loop, as the test does not otherwise know the bytes of the
    // database it had made.
    const std::string database = ReadBytes(dir.File("lookup.mdb"));
    // The run depends on the first two files and reports problems in the third. KSTR.ERR does not
    // exist yet, so its refusal cannot rest on the file being there, and the last check shows that
    // it was not created either.
    for (const std::string name : {"lookup.mdb", "States.txt", "KSTR.ERR"}) {
        const CommandResult result = ConvertTo(kTextOptions, "qso.txt", dir.File(name));
        EXPECT_EQ(result.exitCode, 1) << name;
        EXPECT_NE(result.err.find(name), std::string::npos) << result.err;
    }
    EXPECT_EQ(ReadBytes(dir.File("lookup.mdb")), database);
    EXPECT_EQ(ReadBytes(dir.File("States.txt")), "Texas=TX\r\nHawaii=HI\r\n");
    EXPECT_FALSE(FileExists(dir.File("KSTR.ERR")));
}

// "-" as the output: the ADIF on standard output, the count on standard
// error, the problem file where it always is.
TEST_F(ConvertCommandTest, DashWritesTheAdifToStandardOutput) {
    WriteBytes(dir.File("qso.txt"),
               "06/15/07,1432,w1aw,599,579,20M,14.025,CW,100,Hiram,Newington,,,,L,N,5,Texas,W\r\n"
               "06/15/07,1445,9X9X,599,579,20M,14.030,CW,100,Al,Nowhere,,,,N,N,5,Texas,9X\r\n");
    const CommandResult result = ConvertTo(kTextOptions, "qso.txt", "-");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The header must be the very first thing on standard output: a message in front of it would
    // spoil the ADIF for whoever reads the stream.
    EXPECT_EQ(result.out.rfind(kHeader2, 0), 0u) << result.out;
    EXPECT_NE(result.out.find("<CALL:4>w1aw<DXCC:3>291"), std::string::npos);
    EXPECT_NE(result.out.find("<CALL:4>9X9X<DXCC:0>"), std::string::npos);
    // Only the start is compared, since the path of the problem file follows.
    EXPECT_EQ(result.err.rfind("2 QSO's written.\n1 record(s) had problems.", 0), 0u) << result.err;
    EXPECT_FALSE(FileExists(dir.File("-")));
    EXPECT_NE(ReadBytes(dir.File("KSTR.ERR")).find("9X9X"), std::string::npos);
}

// The batch command buffers its output, yet a run stopped part-way leaves
// every record converted before the error in the file.
TEST_F(ConvertCommandTest, RunStoppedPartWayKeepsTheRecordsBeforeTheError) {
    std::string log;
    // The calls W0AW to W1999AW all find their country through W. The 9X9X line after them raises
    // the first problem, and W9ZZ behind it would convert if the run went on.
    for (int i = 0; i < 2000; ++i) log += "06/15/07,1432,W" + std::to_string(i) + "AW,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,X,W\r\n";
    log += "06/15/07,1432,9X9X,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,X,W\r\n";
    log += "06/15/07,1432,W9ZZ,599,579,20M,14.025,CW,100,H,N,,,,N,N,5,X,W\r\n";
    WriteBytes(dir.File("qso.txt"), log);
    std::filesystem::create_directory(dir.File("KSTR.ERR"));  // the first problem cannot be written
    const CommandResult result = Convert(kTextOptions, "qso.txt");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("KSTR.ERR"), std::string::npos) << result.err;
    const std::string output = ReadBytes(dir.File("out.adi"));
    EXPECT_EQ(output.rfind(kHeader2, 0), 0u);
    std::size_t records = 0;
    // The step of 7 is the length of the end mark with its CR LF, so each record is counted once.
    // Exactly 2000 means that neither 9X9X nor W9ZZ was written.
    for (std::size_t at = 0; (at = output.find("<EOR>\r\n", at)) != std::string::npos; at += 7) ++records;
    EXPECT_EQ(records, 2000u);
    // The last good record is the one most easily lost if buffered output were dropped at the
    // error.
    EXPECT_NE(output.find("<CALL:7>W1999AW<DXCC:3>291"), std::string::npos);
    // The file must end with a whole record, not in the middle of one.
    EXPECT_EQ(output.substr(output.size() - 7), "<EOR>\r\n");
}

}  // namespace
}  // namespace kestrane::cli
