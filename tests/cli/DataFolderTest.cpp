// The batch command's data folder when no --data-dir is given: the current
// folder when it holds lookup.mdb, otherwise the per-user data folder, made
// ready from the installed data (which the build mirrors beside its
// programs) exactly as the window does. Each run gets an environment of its
// own, so that no test touches the real home folder.

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRunner.h"
#include "FileFault.h"
#include "LookupFixture.h"
#include "SampleContacts.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;
using testing::ChildExit;
using testing::ChildLimits;
using testing::ChildProcess;
using testing::ChildrenMeetPermissions;
using testing::ChildStreams;
using testing::FileExists;
using testing::FileFault;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

const std::string kInstalledData = KESTRANE_BUILD_SHARED_DATA_DIR;

// HOME and XDG_DATA_HOME of a run; an entry of nullptr leaves it unset.
// HOME is a path in the test's folder; XDG_DATA_HOME is one when it starts
// with "@", otherwise it is taken as it is.
struct Environment {
    const char* home;
    const char* xdgDataHome;
};

class DataFolderTest : public ::testing::Test {
protected:
    DataFolderTest() {
        fs::create_directory(Place("cwd"));
        WriteBytes(Place("cwd/qso.txt"), kContact + kProblemContact);
        WriteBytes(Place("a-file"), "");
    }

    std::string Place(const std::string& name) const { return dir.File(name); }
    // "@name" is a path in the test's folder, anything else itself.
    std::string Resolved(const std::string& value) const {
        return value.starts_with('@') ? Place(value.substr(1)) : value;
    }

    // The command line that runs the batch command in cwd with exactly env.
    std::vector<std::string> InEnvironment(const Environment& env, const std::vector<std::string>& arguments) const {
        return InEnvironment(env, CliCommand(arguments), {});
    }

    // The command line that runs command in cwd with exactly env and the
    // settings of a fault. A stop signal that the tests themselves ignore
    // (SIGINT in a background job) would stay ignored in the run: the run
    // gets them as the system's defaults.
    std::vector<std::string> InEnvironment(const Environment& env, const std::vector<std::string>& command,
                                           const std::vector<std::string>& settings) const {
        std::vector<std::string> argv = {"env", "--default-signal=HUP,INT,TERM", "-C", Place("cwd"), "-u", "HOME",
                                         "-u", "XDG_DATA_HOME"};
        if (env.home) argv.push_back("HOME=" + Place(env.home));
        if (env.xdgDataHome) argv.push_back("XDG_DATA_HOME=" + Resolved(env.xdgDataHome));
        argv.insert(argv.end(), settings.begin(), settings.end());
        argv.insert(argv.end(), command.begin(), command.end());
        return argv;
    }

    CommandResult Run(const Environment& env, const std::vector<std::string>& arguments) const {
        return testing::RunToEnd(InEnvironment(env, arguments), dir);
    }

    CommandResult Convert(const Environment& env, const std::vector<std::string>& options = {}) const {
        std::vector<std::string> arguments = Words("convert --operator N0CALL --date-order MMDDYY --layout ver306");
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.insert(arguments.end(), {"qso.txt", "out.adi"});
        return Run(env, arguments);
    }

    void CopyInstalledDataTo(const std::string& folder) const {
        fs::create_directories(folder);
        for (const char* name : {"lookup.mdb", "States.txt"}) {
            fs::copy_file(kInstalledData + "/" + name, folder + "/" + name);
        }
    }

    TempDir dir;
};

// The installed data was found: the call resolved, and the state came from
// States.txt.
void ExpectConvertedWithInstalledData(const std::string& output) {
    EXPECT_NE(output.find("<CALL:4>W1AW<DXCC:3>291"), std::string::npos) << output;
    EXPECT_NE(output.find("<State:2>TX<EOR>"), std::string::npos) << output;
}

struct FolderCase {
    const char* name;
    Environment env;
    // Where the run must find its data and write KSTR.ERR, in the test's folder.
    const char* dataFolder;
    // The per-user folder is used and must be said on stderr.
    bool perUser;
    // A folder that gets a copy of the installed data first, or nullptr.
    const char* filledFolder;
    std::vector<std::string> options;
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class FolderChoice : public DataFolderTest, public ::testing::WithParamInterface<FolderCase> {};

// In the cases that must not use the per-user folder, HOME lies under a
// file, where no folder can be made: had the run tried, it would fail.
const FolderCase kFolderCases[] = {
    {"HomeOnly", {"home", nullptr}, "home/.local/share/kestrane2adif", true, nullptr, {}},
    {"XdgDataHome", {"home", "@xdg"}, "xdg/kestrane2adif", true, nullptr, {}},
    {"EmptyXdgDataHomeIsUnset", {"home", ""}, "home/.local/share/kestrane2adif", true, nullptr, {}},
    // The XDG rules ignore a relative XDG_DATA_HOME.
    {"RelativeXdgDataHomeIsIgnored", {"home", "xdg"}, "home/.local/share/kestrane2adif", true, nullptr, {}},
    {"CurrentFolderWithLookup", {"a-file/home", nullptr}, "cwd", false, "cwd", {}},
    {"DataDirOption", {"a-file/home", nullptr}, "data", false, "data", {"--data-dir", "@data"}},
};

TEST_P(FolderChoice, FindsTheDataAndWritesTheProblemFileThere) {
    const FolderCase& c = GetParam();
    if (c.filledFolder) CopyInstalledDataTo(Place(c.filledFolder));
    std::vector<std::string> options;
    for (const std::string& option : c.options) options.push_back(Resolved(option));
    const std::string folder = Place(c.dataFolder);

    const CommandResult result = Convert(c.env, options);

    ASSERT_EQ(result.exitCode, 0) << result.err;
    ExpectConvertedWithInstalledData(ReadBytes(Place("cwd/out.adi")));
    const std::string said = c.perUser ? "convert: using the data folder " + folder + "\n" : "";
    EXPECT_EQ(result.err, said + "2 QSO's written.\n1 record(s) had problems. See " + folder + "/KSTR.ERR\n");
    EXPECT_EQ(ReadBytes(folder + "/KSTR.ERR"), "Could not find country for QZ9ZZ\r\n");
    if (c.perUser) {
        EXPECT_EQ(ReadBytes(folder + "/lookup.mdb"), ReadBytes(kInstalledData + "/lookup.mdb"));
        EXPECT_EQ(ReadBytes(folder + "/States.txt"), ReadBytes(kInstalledData + "/States.txt"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderChoice, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The per-user folder is prepared on every run: a file that went missing
// comes back, and the user's own lookup database is kept, not overwritten.
TEST_F(DataFolderTest, EveryRunRefillsTheUsersFolderAndKeepsTheUsersOwnFiles) {
    const std::string folder = Place("home/.local/share/kestrane2adif");
    fs::create_directories(folder);
    testing::WriteLookupDatabase(folder + "/lookup.mdb", {{"W", "W"}, {"K", "W"}}, {{"W", 999, "Own entity"}});

    const CommandResult result = Convert({"home", nullptr});

    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string output = ReadBytes(Place("cwd/out.adi"));
    EXPECT_NE(output.find("<CALL:4>W1AW<DXCC:3>999"), std::string::npos) << output;
    EXPECT_EQ(ReadBytes(folder + "/States.txt"), ReadBytes(kInstalledData + "/States.txt"));
}

// Run in the per-user folder before it holds lookup.mdb, the command fills
// it and uses it as the current folder, about which it says nothing.
TEST_F(DataFolderTest, TheUsersFolderAsTheCurrentFolderIsFilledWithoutAWord) {
    const std::string folder = Place("home/.local/share/kestrane2adif");
    fs::create_directories(folder);
    std::vector<std::string> argv = {"env", "-C", folder, "-u", "XDG_DATA_HOME", "HOME=" + Place("home")};
    const std::vector<std::string> command = CliCommand({"lookup", "W1AW"});
    argv.insert(argv.end(), command.begin(), command.end());
    const CommandResult result = testing::RunToEnd(argv, dir);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("W1AW\t291\t", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(FileExists(folder + "/lookup.mdb"));
}

TEST_F(DataFolderTest, LookupFindsTheInstalledDataFromAnEmptyFolder) {
    const CommandResult result = Run({"home", nullptr}, {"lookup", "W1AW"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out.rfind("W1AW\t291\t", 0), 0u) << result.out;
    EXPECT_EQ(result.err, "lookup: using the data folder " + Place("home/.local/share/kestrane2adif") + "\n");
}

struct UnusableCase {
    const char* name;
    Environment env;
    // What the message must name.
    const char* named;
};

void PrintTo(const UnusableCase& c, std::ostream* out) { *out << c.name; }

const UnusableCase kUnusableCases[] = {
    {"NeitherHomeNorXdgDataHome", {nullptr, nullptr}, "XDG_DATA_HOME nor HOME"},
    {"HomeUnderAFile", {"a-file/home", nullptr}, "a-file/home/.local/share/kestrane2adif"},
    {"XdgDataHomeUnderAFile", {"home", "@a-file"}, "a-file/kestrane2adif"},
};

class UnusableFolder : public DataFolderTest, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableFolder, FailsWithExitOneNamingIt) {
    for (const char* command : {"convert", "lookup"}) {
        const CommandResult result = std::string(command) == "convert" ? Convert(GetParam().env)
                                                                       : Run(GetParam().env, {"lookup", "W1AW"});
        EXPECT_EQ(result.exitCode, 1) << command << ": " << result.err;
        EXPECT_EQ(result.err.rfind(std::string(command) + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
    EXPECT_FALSE(FileExists(Place("cwd/out.adi")));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableFolder, ::testing::ValuesIn(kUnusableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A home folder that its user may not write (root may write anything, so
// the run drops to nobody where it can).
TEST_F(DataFolderTest, AReadOnlyHomeFailsWithExitOneNamingTheFolder) {
    if (!ChildrenMeetPermissions({KESTRANE_CLI_PATH, "--help"})) {
        GTEST_SKIP() << "running as root and cannot run the command as nobody: permissions would not apply";
    }
    const auto open = fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write;
    fs::permissions(dir.path(), open, fs::perm_options::replace);
    fs::permissions(Place("cwd"), fs::perms::all, fs::perm_options::replace);
    fs::create_directory(Place("home"));
    fs::permissions(Place("home"), open & ~fs::perms::owner_write, fs::perm_options::replace);

    const std::string errFile = Place("cwd/stderr.txt");
    ChildProcess child(InEnvironment({"home", nullptr}, Words("lookup W1AW")), ChildStreams{.stderrPath = errFile},
                       ChildLimits{});
    const ChildExit end = child.Wait();

    EXPECT_TRUE(end.exited && end.code == 1) << end.code;
    EXPECT_NE(ReadBytes(errFile).find(Place("home/.local/share/kestrane2adif")), std::string::npos)
        << ReadBytes(errFile);
}

// What a folder holds, by name; nothing when it is not there.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kInstalledLookup = kInstalledData + "/lookup.mdb";
const std::vector<std::string> kLookupW1aw = {KESTRANE_CLI_PATH, "lookup", "W1AW"};

struct CopyFaultCase {
    const char* name;
    // The fault, given the size of the installed lookup.mdb and the
    // per-user folder.
    std::function<FileFault(std::uintmax_t size, const std::string& folder)> fault;
    // The signal that ends the run, or 0: it exits 1 and names the reason.
    int signal;
    const char* reason;
};

void PrintTo(const CopyFaultCase& c, std::ostream* out) { *out << c.name; }

FileFault StopSignalHalfway(std::uintmax_t size, int signal) {
    return testing::SignalAfterReading(kInstalledLookup, static_cast<off_t>(size / 2), signal);
}

// Every later run trusts a lookup.mdb that is there; a first run that
// stops halfway through the copy must leave none.
const CopyFaultCase kCopyFaults[] = {
    {"DiskFull", [](std::uintmax_t size, const std::string& folder) {
         return testing::DiskFullAfter(folder, static_cast<off_t>(size * 2 / 3)); }, 0, "No space left on device"},
    {"Hangup", [](std::uintmax_t size, const std::string&) { return StopSignalHalfway(size, SIGHUP); }, SIGHUP, ""},
    {"Interrupt", [](std::uintmax_t size, const std::string&) { return StopSignalHalfway(size, SIGINT); }, SIGINT, ""},
    {"Terminate", [](std::uintmax_t size, const std::string&) { return StopSignalHalfway(size, SIGTERM); }, SIGTERM,
     ""},
};

class FirstRunCopyFault : public DataFolderTest, public ::testing::WithParamInterface<CopyFaultCase> {};

TEST_P(FirstRunCopyFault, LeavesNoFileBehindAndTheNextRunCopiesItWhole) {
    const CopyFaultCase& c = GetParam();
    const std::string folder = Place("home/.local/share/kestrane2adif");
    const std::string errFile = Place("stderr.txt");
    const FileFault fault = c.fault(fs::file_size(kInstalledLookup), folder);
    ChildProcess first(InEnvironment({"home", nullptr}, kLookupW1aw, fault.environment),
                       ChildStreams{.stderrPath = errFile}, testing::kNoLimits);
    const ChildExit end = first.Wait();

    const std::string err = ReadBytes(errFile);
    if (c.signal != 0) {
        EXPECT_FALSE(end.exited) << "exit code " << end.code << ": " << err;
        EXPECT_EQ(end.code, c.signal);
    } else {
        EXPECT_TRUE(end.exited && end.code == 1) << end.code;
        EXPECT_NE(err.find(folder + "/lookup.mdb\": " + c.reason), std::string::npos) << err;
    }
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{}) << "a file of the copy was left behind";

    const CommandResult next = Run({"home", nullptr}, {"lookup", "W1AW"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_EQ(next.out.rfind("W1AW\t291\t", 0), 0u) << next.out;
    EXPECT_TRUE(ReadBytes(folder + "/lookup.mdb") == ReadBytes(kInstalledLookup));
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRunCopyFault, ::testing::ValuesIn(kCopyFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A second first run while the first is still copying: it never finds half
// a lookup.mdb, and both answer. The first stops itself halfway through
// the copy until the second has run.
TEST_F(DataFolderTest, ASecondFirstRunDuringTheCopyNeverOpensAHalfFile) {
    const std::string folder = Place("home/.local/share/kestrane2adif");
    const FileFault halfway = StopSignalHalfway(fs::file_size(kInstalledLookup), SIGSTOP);
    const ChildStreams streams{.stdoutPath = Place("first.out"), .stderrPath = Place("first.err")};
    ChildProcess first(InEnvironment({"home", nullptr}, kLookupW1aw, halfway.environment), streams,
                       testing::kNoLimits);
    ASSERT_TRUE(first.WaitUntilStopped()) << "the first run ended before its copy was half done: "
                                          << ReadBytes(streams.stderrPath);

    const CommandResult second = Run({"home", nullptr}, {"lookup", "W1AW"});
    first.Resume();
    const ChildExit end = first.Wait();

    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.out.rfind("W1AW\t291\t", 0), 0u) << second.out;
    EXPECT_TRUE(end.exited && end.code == 0) << end.code << ": " << ReadBytes(streams.stderrPath);
    EXPECT_EQ(ReadBytes(streams.stdoutPath).rfind("W1AW\t291\t", 0), 0u) << ReadBytes(streams.stdoutPath);
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"States.txt", "lookup.mdb"}));
    EXPECT_TRUE(ReadBytes(folder + "/lookup.mdb") == ReadBytes(kInstalledLookup));
}

}  // namespace
}  // namespace kestrane::cli
