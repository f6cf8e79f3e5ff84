// Faults of the machine around a run of the batch command: a folder that
// cannot be written, a full disk, a lookup database held by another program,
// a source deleted while it is read. Each must end in exit 1 with a message
// that names the file (or, for the deleted source, a complete run), must
// leave the source exactly as it was, and must not spoil the next run.

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FileFault.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::ChildExit;
using testing::ChildLimits;
using testing::ChildProcess;
using testing::ChildStreams;
using testing::ChildrenMeetPermissions;
using testing::kChildSetupFailed;

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

const std::vector<std::string> kCalls = {"W1AW", "DL1ABC", "G4ABC/P", "JA1ABC", "DL/K1ABC"};

// The call of contact i: the third one's, and with problemEvery that of
// every problemEvery-th, resolves to nothing, so every run writes KSTR.ERR
// early (and on and on).
std::string CallOf(int i, int problemEvery) {
    const bool problem = i == 2 || (problemEvery > 0 && i % problemEvery == 0);
    return problem ? "QZ9ZZ" : kCalls[static_cast<std::size_t>(i) % kCalls.size()];
}

// One line per contact.
std::string TextLog(int contacts, int problemEvery = 0) {
    std::string log;
    for (int i = 0; i < contacts; ++i) {
        const std::string call = CallOf(i, problemEvery);
        log += "06/15/07," + std::to_string(1000 + i % 1000) + "," + call +
               ",599,579,20M,14.025,CW,100,Joe,Town,\"Via bureau\",,,N,N,5,Texas,K\r\n";
    }
    return log;
}

std::string FixedLog(int contacts, int problemEvery = 0) {
    std::string log(261, '\0');
    for (int i = 0; i < contacts; ++i) {
        std::string record(256, ' ');
        const std::string call = CallOf(i, problemEvery);
        record.replace(0, 11, "070615 1432");
        record.replace(12, call.size(), call);
        // In place: every record keeps its 256 bytes.
        const std::string_view radio = "599 579 20M 14.025 CW  100";
        record.replace(24, radio.size(), radio);
        log += record;
    }
    return log;
}

void SetMode(const fs::path& path, fs::perms perms) { fs::permissions(path, perms, fs::perm_options::replace); }

struct RunResult {
    ChildExit end;
    std::string err;
};

// Public: the table of faults below reaches into the folders and the lock.
class FaultTest : public ::testing::Test {
public:
    void SetUp() override {
        permissionsApply_ = ChildrenMeetPermissions({KESTRANE_CLI_PATH, "--help"});
        // The child may run as nobody: every folder must be open to it.
        SetMode(dir.path(), fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
        for (const char* folder : {"src", "data", "out", "refdata", "ref"}) {
            fs::create_directory(dir.path() / folder);
            SetMode(dir.path() / folder, fs::perms::all);
        }
        for (const char* data : {"data", "refdata"}) {
            const std::string folder = dir.File(data);
            testing::WriteLookupDatabase(folder + "/lookup.mdb",
                                         {{"K", "K"}, {"W", "K"}, {"DL", "DL"}, {"G", "G"}, {"JA", "JA"}},
                                         {{"K", 291, "United States"}, {"DL", 230, "Germany"},
                                          {"G", 223, "England"}, {"JA", 339, "Japan"}});
            WriteBytes(folder + "/States.txt", "Texas=TX\r\n");
            SetMode(folder + "/lookup.mdb", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                 fs::perms::others_read);
        }
    }

    void TearDown() override {
        if (lockFd_ >= 0) ::close(lockFd_);
    }

    void WriteSource(const std::string& name, const std::string& bytes) {
        source = dir.File("src/" + name);
        WriteBytes(source, bytes);
    }

    std::string Data(const std::string& name) const { return dir.File("data/" + name); }
    std::string Output() const { return dir.File("out/qso.adi"); }

    std::vector<std::string> ConvertArgs(const std::string& dataDir, const std::string& output) const {
        return {KESTRANE_CLI_PATH, "convert", "--operator", "N0CALL", "--date-order", "MMDDYY",
                "--layout", "ver306", "--data-dir", dataDir, source, output};
    }

    ChildLimits Limits() const {
        return ChildLimits{.dropRoot = permissionsApply_,
                           .maxFileBytes = std::nullopt,
                           .lowPriority = false,
                           .maxAddressBytes = std::nullopt};
    }

    RunResult Run(const std::string& dataDir, const std::string& output, const ChildLimits& limits) {
        const std::string errFile = dir.File("stderr.txt");
        ChildProcess child(ConvertArgs(dataDir, output), ChildStreams{.stderrPath = errFile}, limits);
        const ChildExit end = child.Wait();
        return {end, ReadBytes(errFile)};
    }

    // The run that the next run after a fault must match, byte for byte.
    void RunReference() {
        const RunResult reference = Run(dir.File("refdata"), dir.File("ref/qso.adi"), Limits());
        ASSERT_TRUE(reference.end.exited && reference.end.code == 0) << reference.err;
        referenceOutput = ReadBytes(dir.File("ref/qso.adi"));
        referenceProblems = ReadBytes(dir.File("refdata/KSTR.ERR"));
        referenceCount = reference.err.substr(0, reference.err.find('\n'));
    }

    void ExpectNextRunClean() {
        const RunResult next = Run(dir.File("data"), Output(), Limits());
        EXPECT_TRUE(next.end.exited && next.end.code == 0) << next.err;
        EXPECT_EQ(next.err.substr(0, next.err.find('\n')), referenceCount);
        EXPECT_TRUE(ReadBytes(Output()) == referenceOutput) << "the output after the fault is not a fresh one";
        EXPECT_EQ(ReadBytes(Data("KSTR.ERR")), referenceProblems);
    }

    void HoldLookupLock() {
        lockFd_ = ::open(Data("lookup.mdb").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lockFd_, 0);
        ASSERT_EQ(::flock(lockFd_, LOCK_EX), 0);
    }

    void ReleaseLookupLock() {
        ::close(lockFd_);
        lockFd_ = -1;
    }

    TempDir dir;
    std::string source;
    std::string referenceOutput;
    std::string referenceProblems;
    std::string referenceCount;
    bool permissionsApply_ = false;

private:
    int lockFd_ = -1;
};

struct FaultCase {
    std::string name;
    bool needsPermissions;
    std::optional<rlim_t> maxFileBytes;
    std::function<void(FaultTest&)> cause;
    std::function<void(FaultTest&)> repair;
    std::function<std::string(const FaultTest&)> namedFile;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;

// The output (about 100 KB) and KSTR.ERR are many times this size.
constexpr rlim_t kFullDiskBytes = 16 * 1024;
constexpr int kContacts = 400;

const FaultCase kFaults[] = {
    {"OutputFolderReadOnly", true, std::nullopt,
     [](FaultTest& t) { SetMode(t.dir.File("out"), kReadOnlyFolder); },
     [](FaultTest& t) { SetMode(t.dir.File("out"), fs::perms::all); },
     [](const FaultTest& t) { return t.Output(); }},
    {"DiskFull", false, kFullDiskBytes, [](FaultTest&) {}, [](FaultTest&) {},
     [](const FaultTest& t) { return t.Output(); }},
    {"ProblemFileFolderReadOnly", true, std::nullopt,
     [](FaultTest& t) { SetMode(t.dir.File("data"), kReadOnlyFolder); },
     [](FaultTest& t) { SetMode(t.dir.File("data"), fs::perms::all); },
     [](const FaultTest& t) { return t.Data("KSTR.ERR"); }},
    {"LookupLockedByAnotherProgram", false, std::nullopt, [](FaultTest& t) { t.HoldLookupLock(); },
     [](FaultTest& t) { t.ReleaseLookupLock(); }, [](const FaultTest& t) { return t.Data("lookup.mdb"); }},
};

class EnvironmentFault : public FaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(EnvironmentFault, StopsWithAMessageNamingTheFileAndTheNextRunIsClean) {
    const FaultCase& fault = GetParam();
    if (fault.needsPermissions && !permissionsApply_) {
        GTEST_SKIP() << "running as root and cannot run the command as nobody: permissions would not apply";
    }
    WriteSource("qso.txt", TextLog(kContacts));
    const std::string sourceBytes = ReadBytes(source);
    RunReference();

    fault.cause(*this);
    const ChildLimits limits{.dropRoot = permissionsApply_,
                             .maxFileBytes = fault.maxFileBytes,
                             .lowPriority = false,
                             .maxAddressBytes = std::nullopt};
    const RunResult faulty = Run(dir.File("data"), Output(), limits);
    fault.repair(*this);

    ASSERT_NE(faulty.end.code, kChildSetupFailed) << "the child could not take on its limits";
    EXPECT_TRUE(faulty.end.exited) << "ended by signal " << faulty.end.code;
    EXPECT_EQ(faulty.end.code, 1) << faulty.err;
    EXPECT_NE(faulty.err.find(fault.namedFile(*this)), std::string::npos) << faulty.err;
    EXPECT_EQ(ReadBytes(source), sourceBytes);

    ExpectNextRunClean();
    EXPECT_EQ(ReadBytes(source), sourceBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnvironmentFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return info.param.name; });

struct DeletedSourceCase {
    std::string name;
    std::string file;
    std::function<std::string()> bytes;
};

void PrintTo(const DeletedSourceCase& c, std::ostream* out) { *out << c.name; }

class SourceDeletedDuringRun : public FaultTest, public ::testing::WithParamInterface<DeletedSourceCase> {
protected:
    // Runs the command and deletes its source as soon as the run has read
    // from it. Empty when the run ended before the test could stop it: the
    // attempt then says nothing, and the source is still there.
    std::optional<RunResult> RunDeletingTheSourceOnItsFirstRead();
};

// Tells when a file is first read, through inotify: the test sleeps until
// then instead of polling.
class FirstRead {
public:
    explicit FirstRead(const std::string& path) : fd_(::inotify_init1(IN_CLOEXEC)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, path.c_str(), IN_ACCESS) < 0) {
            throw std::runtime_error("cannot watch " + path + ": " + std::strerror(errno));
        }
    }
    ~FirstRead() { ::close(fd_); }
    FirstRead(const FirstRead&) = delete;
    FirstRead& operator=(const FirstRead&) = delete;

    // False when the file is not read within the time.
    bool Wait(std::chrono::milliseconds limit) const {
        pollfd event{fd_, POLLIN, 0};
        return ::poll(&event, 1, static_cast<int>(limit.count())) == 1;
    }

private:
    int fd_;
};

// Large enough that the run is nearly always still reading when the test,
// woken by the first read, stops it: the source is many times the reader's
// 64 KiB block.
constexpr int kLargeContacts = 20000;
constexpr int kAttempts = 4;

std::optional<RunResult> SourceDeletedDuringRun::RunDeletingTheSourceOnItsFirstRead() {
    const std::string errFile = dir.File("stderr.txt");
    const FirstRead sourceRead(source);
    ChildLimits watched = Limits();
    watched.lowPriority = true;
    ChildProcess child(ConvertArgs(dir.File("data"), Output()), ChildStreams{.stderrPath = errFile}, watched);
    if (!sourceRead.Wait(std::chrono::seconds(60))) throw std::runtime_error("the run never read its source");
    if (!child.Pause()) return std::nullopt;
    fs::remove(source);
    child.Resume();
    return RunResult{child.Wait(), ReadBytes(errFile)};
}

// Linux keeps a deleted file readable through the descriptor that the run
// holds: the run either completes from it or stops with a message naming the
// source. It never crashes and never recreates the file.
TEST_P(SourceDeletedDuringRun, CompletesOrNamesTheSourceAndTheNextRunIsClean) {
    const std::string sourceBytes = GetParam().bytes();
    WriteSource(GetParam().file, sourceBytes);
    RunReference();

    std::optional<RunResult> run;
    for (int attempt = 0; attempt < kAttempts && !run; ++attempt) run = RunDeletingTheSourceOnItsFirstRead();
    ASSERT_TRUE(run) << "every run ended before its source could be deleted; make the source larger";

    EXPECT_TRUE(run->end.exited) << "ended by signal " << run->end.code;
    if (run->end.code == 0) {
        EXPECT_TRUE(ReadBytes(Output()) == referenceOutput) << "the run from the deleted source lost records";
    } else {
        EXPECT_EQ(run->end.code, 1);
        EXPECT_NE(run->err.find(source), std::string::npos) << run->err;
    }
    EXPECT_FALSE(fs::exists(source)) << "the run recreated its source";

    WriteBytes(source, sourceBytes);
    ExpectNextRunClean();
    EXPECT_TRUE(ReadBytes(source) == sourceBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceDeletedDuringRun,
                         ::testing::Values(
                             DeletedSourceCase{"TextLog", "qso.txt", [] { return TextLog(kLargeContacts); }},
                             DeletedSourceCase{"FixedLog", "qso.dat", [] { return FixedLog(kLargeContacts); }}),
                         [](const auto& info) { return info.param.name; });

// The bytes of a log up to the end of its last whole record before byte at.
using WholeRecordsBefore = std::size_t (*)(const std::string& log, off_t at);

std::size_t WholeLinesBefore(const std::string& log, off_t at) {
    return log.rfind('\n', static_cast<std::size_t>(at) - 1) + 1;
}

std::size_t WholeFixedRecordsBefore(const std::string&, off_t at) {
    return 261 + (static_cast<std::size_t>(at) - 261) / 256 * 256;
}

struct ReadFailureCase {
    std::string name;
    std::string file;
    std::function<std::string()> bytes;
    off_t at;  // the byte that cannot be read
    WholeRecordsBefore wholeRecords;
};

void PrintTo(const ReadFailureCase& c, std::ostream* out) { *out << c.name; }

class ReadFailsMidBlock : public FaultTest, public ::testing::WithParamInterface<ReadFailureCase> {};

// A read that fails inside one of the reader's 64 KiB blocks: every whole
// record before the failure is converted, in order, with its problem lines,
// just as a run over those records alone converts them; then the run stops
// with exit 1 and the reason.
TEST_P(ReadFailsMidBlock, ConvertsTheRecordsBeforeItAndStopsWithTheError) {
    const ReadFailureCase& c = GetParam();
    const std::string bytes = c.bytes();
    WriteSource(c.file, bytes.substr(0, c.wholeRecords(bytes, c.at)));
    RunReference();
    WriteSource(c.file, bytes);

    const std::string errFile = dir.File("stderr.txt");
    ChildProcess child(testing::WithFileFault(testing::ReadErrorAt(source, c.at), ConvertArgs(dir.File("data"), Output())),
                       ChildStreams{.stderrPath = errFile}, Limits());
    const ChildExit end = child.Wait();

    const std::string err = ReadBytes(errFile);
    EXPECT_TRUE(end.exited && end.code == 1) << end.code << ": " << err;
    EXPECT_NE(err.find("Cannot read file \"" + source + "\": Input/output error"), std::string::npos) << err;
    EXPECT_TRUE(ReadBytes(Output()) == referenceOutput) << "not every whole record before the failure was written";
    const std::string problems = testing::FileExists(Data("KSTR.ERR")) ? ReadBytes(Data("KSTR.ERR")) : "no KSTR.ERR";
    EXPECT_TRUE(problems == referenceProblems) << "the problem lines before the failure are not all there";
    EXPECT_TRUE(ReadBytes(source) == bytes);
}

// The first block, and one further on; a problem every 37 records, before
// the failure and after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFailsMidBlock,
    ::testing::Values(
        ReadFailureCase{"TextLogFirstBlock", "qso.txt", [] { return TextLog(4000, 37); }, 65535, WholeLinesBefore},
        ReadFailureCase{"TextLogLaterBlock", "qso.txt", [] { return TextLog(4000, 37); }, 200001, WholeLinesBefore},
        ReadFailureCase{"FixedLogFirstBlock", "qso.dat", [] { return FixedLog(2000, 37); }, 65535,
                        WholeFixedRecordsBefore},
        ReadFailureCase{"FixedLogLaterBlock", "qso.dat", [] { return FixedLog(2000, 37); }, 200001,
                        WholeFixedRecordsBefore}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::cli
