// Runs the built kestrane2adif-cli make-lookup and reads the database that
// it writes back through libmdb.

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "CurrentFolderScope.h"
#include "EntityHistory.h"
#include "LibmdbReader.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::ChildExit;
using testing::ChildProcess;
using testing::ChildStreams;
using testing::kNoLimits;

using testing::TempDir;

constexpr const char* kDebianCountryFile = "/usr/share/hamradio-files/cty.csv";

std::vector<std::string> MakeLookup(const std::string& countryFile, const std::string& output) {
    return {"make-lookup", countryFile, output};
}

// pfx -> cids, and CID -> ADIF, as libmdb reads them.
std::multimap<std::string, std::string> AliasesOf(const std::string& path) {
    std::multimap<std::string, std::string> aliases;
    for (const jet::Row& row : testing::ReadTableWithLibmdb(path, "Alias").rows) {
        aliases.emplace(std::get<std::string>(row.at(0)), std::get<std::string>(row.at(1)));
    }
    return aliases;
}

std::map<std::string, std::int32_t> CountriesOf(const std::string& path) {
    std::map<std::string, std::int32_t> countries;
    for (const jet::Row& row : testing::ReadTableWithLibmdb(path, "C_List").rows) {
        countries[std::get<std::string>(row.at(0))] = std::get<std::int32_t>(row.at(1));
    }
    return countries;
}

// call -> cid of table Exact.
std::multimap<std::string, std::string> ExactCallsOf(const std::string& path) {
    std::multimap<std::string, std::string> calls;
    for (const jet::Row& row : testing::ReadTableWithLibmdb(path, "Exact").rows) {
        calls.emplace(std::get<std::string>(row.at(0)), std::get<std::string>(row.at(1)));
    }
    return calls;
}

std::int32_t DxccOfPrefix(const std::multimap<std::string, std::string>& aliases,
                          const std::map<std::string, std::int32_t>& countries, const std::string& pfx) {
    if (aliases.count(pfx) != 1) return -1;
    return countries.at(aliases.find(pfx)->second);
}

TEST(MakeLookupCommand, BuildsBothTablesAndReportsConflicts) {
    TempDir dir;
    const std::string csv = dir.File("cty.csv");
    testing::WriteBytes(csv,
                        "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,AH6 KH6 =AH6K(5)[8] =W1AW/KH6;\n"
                        "K,United States,291,NA,5,8,37.60,91.87,5.0,K AH6 =N2NL/MM(7);\n");
    const CommandResult result = RunCli(MakeLookup(csv, dir.File("lookup.mdb")), dir);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("prefix \"AH6\" belongs to several DXCC entities: 110 (KH6) 291 (K)"),
              std::string::npos)
        << result.err;
    const auto aliases = AliasesOf(dir.File("lookup.mdb"));
    EXPECT_EQ(aliases, (std::multimap<std::string, std::string>{
                           {"AH6", "KH6"}, {"AH6", "K"}, {"KH6", "KH6"}, {"W1AW/KH6", "KH6"}, {"K", "K"},
                           {"N2NL/MM", "K"}}));
    EXPECT_EQ(CountriesOf(dir.File("lookup.mdb")), (std::map<std::string, std::int32_t>{{"KH6", 110}, {"K", 291}}));
}

TEST(MakeLookupCommand, ReadsTheTextFormAndFillsExact) {
    TempDir dir;
    // Named .csv on purpose: the form is told by the content.
    const std::string countryFile = dir.File("country.csv");
    testing::WriteBytes(countryFile,
                        "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
                        "    AH6,KH6,=AH6K(5)[8],=W1AW/KH6,\n"
                        "    =K1DUP;\n"
                        "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
                        "    K,=KH6XYZ,=K1DUP;\n");
    const CommandResult result = RunCli(MakeLookup(countryFile, dir.File("lookup.mdb")), dir);

    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("exact call \"K1DUP\" belongs to several DXCC entities: 110 (KH6) 291 (K); "
                              "left out of table Exact"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.out.find("2 entities, 4 aliases, 3 exact calls and " +
                              std::to_string(history::EntityHistoryTable(history::BuiltInEntityHistory()).rows.size()) +
                              " rows of entity history"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(ExactCallsOf(dir.File("lookup.mdb")),
              (std::multimap<std::string, std::string>{{"AH6K", "KH6"}, {"W1AW/KH6", "KH6"}, {"KH6XYZ", "K"}}));
    EXPECT_EQ(AliasesOf(dir.File("lookup.mdb")),
              (std::multimap<std::string, std::string>{
                  {"AH6", "KH6"}, {"KH6", "KH6"}, {"W1AW/KH6", "KH6"}, {"K", "K"}}));
    EXPECT_EQ(CountriesOf(dir.File("lookup.mdb")),
              (std::map<std::string, std::int32_t>{{"KH6", 110}, {"K", 291}}));
}

struct FailureCase {
    const char* label;
    const char* csv;         // nullptr: no country file at all
    const char* output;      // relative to the test folder
    int exitCode;
    const char* messagePart;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.label; }
};

class MakeLookupFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(MakeLookupFailureTest, ExitsWithCodeAndMessage) {
    TempDir dir;
    const std::string csv = dir.File("cty.csv");
    if (GetParam().csv != nullptr) testing::WriteBytes(csv, GetParam().csv);
    const CommandResult result = RunCli(MakeLookup(csv, dir.File(GetParam().output)), dir);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    EXPECT_NE(result.err.find(GetParam().messagePart), std::string::npos) << result.err;
    EXPECT_FALSE(testing::FileExists(dir.File("lookup.mdb")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeLookupFailureTest,
    ::testing::Values(
        FailureCase{"MissingCountryFile", nullptr, "lookup.mdb", 1, "cannot read"},
        FailureCase{"MalformedLine", "K,United States,291;\n", "lookup.mdb", 1, "line 1: expected 10"},
        FailureCase{"NoEntity", "\n", "lookup.mdb", 1, "no entity"},
        FailureCase{"OutputFolderMissing", "K,United States,291,NA,5,8,0,0,0,K;\n", "missing/lookup.mdb", 1,
                    "cannot create"}),
    [](const auto& info) { return std::string(info.param.label); });

constexpr const char* kOneEntity = "K,United States,291,NA,5,8,0,0,0,K;\n";

// Outputs that must not be written through or replaced, and country files
// that are no files at all. Each run fails naming the file at fault and
// leaves every file as it was, with no temporary file behind.
struct HostileOutputCase {
    const char* label;
    std::function<void(const TempDir&)> setup;
    const char* countryFile;  // relative to the test folder, or absolute
    const char* output;
    const char* messagePart;
    std::function<void(const TempDir&)> check;
    friend void PrintTo(const HostileOutputCase& c, std::ostream* out) { *out << c.label; }
};

std::string InFolder(const TempDir& dir, const char* name) { return name[0] == '/' ? name : dir.File(name); }

class MakeLookupHostileOutput : public ::testing::TestWithParam<HostileOutputCase> {};

TEST_P(MakeLookupHostileOutput, FailsNamingTheFileAndChangesNothing) {
    TempDir dir;
    testing::WriteBytes(dir.File("cty.csv"), kOneEntity);
    GetParam().setup(dir);
    const std::string output = InFolder(dir, GetParam().output);
    const CommandResult result = RunCli(MakeLookup(InFolder(dir, GetParam().countryFile), output), dir);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.err.rfind("make-lookup: ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find(GetParam().messagePart), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(".partial"), std::string::npos) << result.err;
    EXPECT_EQ(testing::ReadBytes(dir.File("cty.csv")), kOneEntity);
    GetParam().check(dir);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeLookupHostileOutput,
    ::testing::Values(
        HostileOutputCase{"OutputIsTheCountryFile", [](const TempDir&) {}, "cty.csv", "cty.csv",
                          "cty.csv: this is the country file itself", [](const TempDir&) {}},
        HostileOutputCase{"OutputLinksToTheCountryFile",
                          [](const TempDir& d) { std::filesystem::create_symlink(d.File("cty.csv"), d.File("o.mdb")); },
                          "cty.csv", "o.mdb", "o.mdb: this is the country file itself",
                          [](const TempDir& d) { EXPECT_TRUE(std::filesystem::is_symlink(d.File("o.mdb"))); }},
        HostileOutputCase{"OutputIsAPipe", [](const TempDir& d) { ::mkfifo(d.File("o.mdb").c_str(), 0666); },
                          "cty.csv", "o.mdb", "o.mdb: it exists and is not a regular file",
                          [](const TempDir& d) { EXPECT_TRUE(std::filesystem::is_fifo(d.File("o.mdb"))); }},
        HostileOutputCase{"OutputLinksToADevice",
                          [](const TempDir& d) { std::filesystem::create_symlink("/dev/null", d.File("o.mdb")); },
                          "cty.csv", "o.mdb", "o.mdb: it exists and is not a regular file",
                          [](const TempDir&) { EXPECT_TRUE(std::filesystem::is_character_file("/dev/null")); }},
        HostileOutputCase{"OutputIsAFolder", [](const TempDir& d) { std::filesystem::create_directory(d.File("o")); },
                          "cty.csv", "o", "o: it exists and is not a regular file",
                          [](const TempDir& d) { EXPECT_TRUE(std::filesystem::is_directory(d.File("o"))); }},
        HostileOutputCase{"CountryFileIsADevice", [](const TempDir&) {}, "/dev/zero", "o.mdb",
                          "\"/dev/zero\": it is a device",
                          [](const TempDir& d) { EXPECT_FALSE(testing::FileExists(d.File("o.mdb"))); }}),
    [](const auto& info) { return std::string(info.param.label); });

// A link planted where a temporary file might go is never written through,
// and two runs to one output never share a temporary file.
TEST(MakeLookupCommand, PlantedTemporaryNameAndConcurrentRunsAreHarmless) {
    TempDir dir;
    testing::WriteBytes(dir.File("cty.csv"), kOneEntity);
    testing::WriteBytes(dir.File("victim"), "keep me");
    std::filesystem::create_symlink(dir.File("victim"), dir.File("lookup.mdb.partial"));
    std::vector<std::string> argv = MakeLookup(dir.File("cty.csv"), dir.File("lookup.mdb"));
    argv.insert(argv.begin(), KESTRANE_CLI_PATH);
    std::vector<std::unique_ptr<ChildProcess>> runs;
    for (int i = 0; i < 4; ++i) {
        runs.push_back(std::make_unique<ChildProcess>(argv, ChildStreams{}, kNoLimits));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const ChildExit end = runs[i]->Wait();
        EXPECT_TRUE(end.exited && end.code == 0) << "run " << i << " ended with " << end.code;
    }
    EXPECT_EQ(testing::ReadBytes(dir.File("victim")), "keep me");
    EXPECT_EQ(CountriesOf(dir.File("lookup.mdb")), (std::map<std::string, std::int32_t>{{"K", 291}}));
}

// Country files cut short, as a broken download leaves them: the run fails
// naming the line, and the database that was there stays as it was.
struct CutCountryFileCase {
    const char* label;
    std::function<std::string()> text;
    std::function<std::string()> messagePart;
    friend void PrintTo(const CutCountryFileCase& c, std::ostream* out) { *out << c.label; }
};

// The lines of text, each with its line break.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

std::string CsvCutInsideLine200() {
    const std::vector<std::string> lines = LinesOf(testing::ReadBytes(kDebianCountryFile));
    std::string text;
    for (std::size_t i = 0; i < 199; ++i) text += lines[i];
    return text + lines[199].substr(0, lines[199].size() / 2);
}

// The text form without the last line of an entity's prefix list, the one
// with the ";": the list runs into the next entity's header.
struct DatWithoutListEnd {
    std::string text;
    std::size_t headerLine = 0;
};

DatWithoutListEnd DatLosingAListEnd() {
    const std::vector<std::string> lines = LinesOf(testing::ReadBytes("/usr/share/hamradio-files/cty.dat"));
    std::size_t dropped = 2000;
    while (lines[dropped].find(';') == std::string::npos || lines[dropped - 1][0] != ' ') ++dropped;
    DatWithoutListEnd cut;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != dropped) cut.text += lines[i];
        if (i < dropped && lines[i][0] != ' ') cut.headerLine = i + 1;
    }
    return cut;
}

class MakeLookupCutCountryFile : public ::testing::TestWithParam<CutCountryFileCase> {};

TEST_P(MakeLookupCutCountryFile, FailsNamingTheLineAndWritesNothing) {
    TempDir dir;
    testing::WriteBytes(dir.File("cty"), GetParam().text());
    testing::WriteBytes(dir.File("lookup.mdb"), "previous database");
    const CommandResult result = RunCli(MakeLookup(dir.File("cty"), dir.File("lookup.mdb")), dir);
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_NE(result.err.find(GetParam().messagePart()), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find("wrote"), std::string::npos) << result.out;
    // Compared whole, but not printed: a new database would fill the log.
    EXPECT_TRUE(testing::ReadBytes(dir.File("lookup.mdb")) == "previous database") << "lookup.mdb was replaced";
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeLookupCutCountryFile,
    ::testing::Values(
        CutCountryFileCase{"CsvCutInsideLine200", CsvCutInsideLine200,
                           [] { return std::string("line 200: the prefix list does not end with \";\""); }},
        CutCountryFileCase{"DatEntityCutShort", [] { return DatLosingAListEnd().text; },
                           [] {
                               return "line " + std::to_string(DatLosingAListEnd().headerLine) +
                                      ": the entity is cut short";
                           }}),
    [](const auto& info) { return std::string(info.param.label); });

// A database is a file of its own: "-" names no stream here, and no file
// of that name is made.
TEST(MakeLookupCommand, OutputOfADashIsRefused) {
    TempDir dir;
    testing::WriteBytes(dir.File("cty.csv"), kOneEntity);
    const testing::CurrentFolderScope inDir(dir.path());
    const CommandResult result = RunCli(MakeLookup(dir.File("cty.csv"), "-"), dir);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("make-lookup: -: a lookup database cannot go to standard output"), std::string::npos)
        << result.err;
    EXPECT_FALSE(testing::FileExists(dir.File("-")));
}

class MakeLookupKeepsMode : public ::testing::TestWithParam<mode_t> {};

TEST_P(MakeLookupKeepsMode, OfTheDatabaseItReplaces) {
    TempDir dir;
    testing::WriteBytes(dir.File("cty.csv"), kOneEntity);
    testing::WriteBytes(dir.File("lookup.mdb"), "previous database");
    ASSERT_EQ(::chmod(dir.File("lookup.mdb").c_str(), GetParam()), 0);
    const CommandResult result = RunCli(MakeLookup(dir.File("cty.csv"), dir.File("lookup.mdb")), dir);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("lookup.mdb").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, GetParam());
    EXPECT_EQ(CountriesOf(dir.File("lookup.mdb")), (std::map<std::string, std::int32_t>{{"K", 291}}));
}

INSTANTIATE_TEST_SUITE_P(Modes, MakeLookupKeepsMode, ::testing::Values(0600, 0640, 0444, 0664),
                         [](const auto& info) { return "Mode0" + std::to_string(info.param >> 6) +
                                                       std::to_string((info.param >> 3) & 7) +
                                                       std::to_string(info.param & 7); });

// The run's temporary files beside output.
std::vector<std::string> PartialFiles(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".partial-") != std::string::npos) names.push_back(name);
    }
    return names;
}

// Waits for the temporary file of a run to output "lookup.mdb" and gives
// the process id that its name holds ("lookup.mdb.partial-PID-N").
std::optional<pid_t> WaitForPartialFile(const TempDir& dir) {
    const std::string prefix = "lookup.mdb.partial-";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& name : PartialFiles(dir)) {
            if (name.rfind(prefix, 0) == 0) return static_cast<pid_t>(std::stol(name.substr(prefix.size())));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

struct SignalCase {
    const char* label;
    int signal;
    friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.label; }
};

class MakeLookupSignal : public ::testing::TestWithParam<SignalCase> {};

// The country file is a pipe that no one writes to: the run waits there,
// its temporary database made, until the signal ends it. It removes that
// file and ends by the signal (a shell sees 128 + the signal's number).
TEST_P(MakeLookupSignal, RemovesTheTemporaryFileAndEndsByTheSignal) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("cty.csv").c_str(), 0600), 0);
    testing::WriteBytes(dir.File("lookup.mdb"), "previous database");
    // A signal that the tests themselves ignore (SIGINT in a background job)
    // would stay ignored in the run, as the program leaves such signals be.
    const std::vector<std::string> argv = {"env", "--default-signal=HUP,INT,TERM", KESTRANE_CLI_PATH, "make-lookup",
                                           dir.File("cty.csv"), dir.File("lookup.mdb")};
    ChildProcess run(argv, ChildStreams{}, kNoLimits);
    const std::optional<pid_t> pid = WaitForPartialFile(dir);
    ASSERT_TRUE(pid.has_value()) << "no temporary file while the country file is read";
    ASSERT_EQ(::kill(*pid, GetParam().signal), 0);
    const ChildExit end = run.Wait();
    EXPECT_FALSE(end.exited) << "exit code " << end.code;
    EXPECT_EQ(end.code, GetParam().signal);
    EXPECT_EQ(PartialFiles(dir), std::vector<std::string>{});
    EXPECT_TRUE(testing::ReadBytes(dir.File("lookup.mdb")) == "previous database") << "lookup.mdb was replaced";
}

INSTANTIATE_TEST_SUITE_P(Signals, MakeLookupSignal,
                         ::testing::Values(SignalCase{"Hangup", SIGHUP}, SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Terminate", SIGTERM}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MakeLookupCommand, UsageErrorsExitWithTwo) {
    TempDir dir;
    EXPECT_EQ(RunCli({}, dir).exitCode, 2);
    EXPECT_EQ(RunCli({"make-lookup"}, dir).exitCode, 2);
    EXPECT_EQ(RunCli({"no-such-command"}, dir).exitCode, 2);
    EXPECT_EQ(RunCli({"make-lookup", kDebianCountryFile, "a.mdb", "extra"}, dir).exitCode, 2);
}

TEST(MakeLookupCommand, HelpDescribesTheCommand) {
    TempDir dir;
    const CommandResult top = RunCli({"--help"}, dir);
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_NE(top.out.find("make-lookup"), std::string::npos);
    const CommandResult sub = RunCli({"make-lookup", "--help"}, dir);
    EXPECT_EQ(sub.exitCode, 0);
    EXPECT_NE(sub.out.find("COUNTRY_FILE"), std::string::npos);
}

TEST(MakeLookupCommand, DebianCountryFileGivesAWorkingLookup) {
    TempDir dir;
    const std::string output = dir.File("lookup.mdb");
    const CommandResult result = RunCli(MakeLookup(kDebianCountryFile, output), dir);
    ASSERT_EQ(result.exitCode, 0) << result.err;

    const auto aliases = AliasesOf(output);
    const auto countries = CountriesOf(output);
    EXPECT_GT(countries.size(), 300u);
    EXPECT_EQ(countries.at("K"), 291);
    EXPECT_EQ(countries.at("DL"), 230);
    EXPECT_EQ(countries.at("KH6"), 110);
    for (const auto& [pfx, dxcc] : std::vector<std::pair<std::string, std::int32_t>>{
             {"K", 291}, {"W", 291}, {"DL", 230}, {"DA", 230}, {"AH6", 110}, {"KH6", 110}}) {
        EXPECT_EQ(DxccOfPrefix(aliases, countries, pfx), dxcc) << pfx;
    }
    // Exact calls without a slash stay out; those with one come in, markers gone.
    EXPECT_EQ(aliases.count("AH6K"), 0u);
    EXPECT_EQ(aliases.count("=AH6K"), 0u);
    EXPECT_EQ(DxccOfPrefix(aliases, countries, "N2NL/MM"), 291);
    // Table Exact holds them all, slash or not.
    const auto exactCalls = ExactCallsOf(output);
    EXPECT_GT(exactCalls.size(), 10000u);
    EXPECT_EQ(DxccOfPrefix(exactCalls, countries, "AH6K"), 291);
    EXPECT_EQ(DxccOfPrefix(exactCalls, countries, "N2NL/MM"), 291);
    for (const auto& [call, cid] : exactCalls) {
        EXPECT_EQ(call.find_first_of("=()[]<>{}~"), std::string::npos) << call;
        EXPECT_TRUE(countries.contains(cid)) << cid;
    }
    for (const auto& [pfx, cid] : aliases) {
        EXPECT_EQ(pfx.find_first_of("=()[]<>{}~"), std::string::npos) << pfx;
        EXPECT_TRUE(countries.contains(cid)) << cid;
    }
}

}  // namespace
}  // namespace kestrane::cli
