// The table reader as a process: where the programs find it, and that it
// never outlives the program that started it (it holds the database file,
// and with it the file's lock, while it reads).

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "LookupFixture.h"
#include "TempDir.h"
#include "TestName.h"

namespace kestrane::lookup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::AliasRow;
using testing::AliasTable;
using testing::CommandResult;
using testing::CountryTable;
using testing::RunToEnd;
using testing::SomeCountries;
using testing::TempDir;
using testing::TestNameOf;
using testing::WriteLookup;
using testing::WriteSomeLookup;

// For a process to end or to show a state: normally a few milliseconds.
constexpr auto kGenerousWait = 20s;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

template <typename Condition>
bool WaitUntil(Condition condition) {
    const auto end = std::chrono::steady_clock::now() + kGenerousWait;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// ---- processes as /proc shows them ----

// The fields of /proc/PID/stat after the command name (which may hold
// spaces and parentheses): the state, then the parent's id, ...
std::optional<std::string> StatFields(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos || close + 2 >= line.size()) return std::nullopt;
    return line.substr(close + 2);
}

// 'R', 'S', 'T' (stopped), 'Z' (ended, not yet waited for), ...; '\0' gone.
char StateOf(pid_t pid) {
    const std::optional<std::string> fields = StatFields(pid);
    return fields ? fields->front() : '\0';
}

pid_t ParentOf(pid_t pid) {
    const std::optional<std::string> fields = StatFields(pid);
    if (!fields) return -1;
    std::istringstream in(*fields);
    char state = 0;
    pid_t parent = -1;
    in >> state >> parent;
    return parent;
}

std::optional<pid_t> ChildOf(pid_t parent) {
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (ParentOf(pid) == parent) return pid;
    }
    return std::nullopt;
}

// Whether the process has the file at path mapped into its memory.
bool HasMapped(pid_t pid, const std::string& path) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    const std::string file = fs::canonical(path).string();
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= file.size() && line.compare(line.size() - file.size(), file.size(), file) == 0) return true;
    }
    return false;
}

// Makes this test the reaper of its orphaned grandchildren, so that it can
// wait for a reader whose parent it has killed; undone when the test ends.
class ReaperOfOrphans {
public:
    ReaperOfOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~ReaperOfOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
    ReaperOfOrphans(const ReaperOfOrphans&) = delete;
    ReaperOfOrphans& operator=(const ReaperOfOrphans&) = delete;
};

// A process that the test waits for: the probe it started, or a reader
// whose parent the test has killed, which then becomes the test's child.
// Killed and waited for if the test ends without having seen it end.
class WaitedProcess {
public:
    explicit WaitedProcess(pid_t pid) : pid_(pid) {}
    ~WaitedProcess() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    WaitedProcess(const WaitedProcess&) = delete;
    WaitedProcess& operator=(const WaitedProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // Its wait status, or nullopt when it has not ended within the wait.
    std::optional<int> WaitForEnd() {
        int status = 0;
        if (!WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) return std::nullopt;
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

// The probe opening database, at the lowest CPU priority (which its reader
// inherits), so that the test watching the reader is woken before the
// reader gets far.
pid_t StartProbe(const std::string& database) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        if (null < 0 || ::dup2(null, 1) != 1 || ::dup2(null, 2) != 2 || ::setpriority(PRIO_PROCESS, 0, 19) != 0)
            ::_exit(125);
        ::execl(KESTRANE_OPEN_PROBE, KESTRANE_OPEN_PROBE, database.c_str(), static_cast<char*>(nullptr));
        ::_exit(125);
    }
    return pid;
}

bool EndedBy(const std::optional<int>& status, int signal) {
    return status && WIFSIGNALED(*status) && WTERMSIG(*status) == signal;
}

// Stops the reader in the midst of its load: once it has mapped the file
// it is past its start-up and busy with the tables. False when it ended
// before it could be caught so.
bool StopDuringLoad(pid_t reader, const std::string& database) {
    for (int attempt = 0; attempt < 20000; ++attempt) {
        ::kill(reader, SIGSTOP);
        char state = '\0';
        const auto settled = [&] { return (state = StateOf(reader)) != 'R' && state != 'S' && state != 'D'; };
        if (!WaitUntil(settled) || state != 'T') return false;
        if (HasMapped(reader, database)) return true;
        ::kill(reader, SIGCONT);
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

// A lookup database whose reading takes the reader a while: many prefixes.
std::string WriteLargeLookup(const TempDir& dir) {
    std::vector<AliasRow> aliases;
    constexpr int kRows = 600000;
    aliases.reserve(kRows);
    for (int i = 0; i < kRows; ++i) aliases.emplace_back("P" + std::to_string(i), "K");
    return WriteLookup(dir, {AliasTable(aliases), CountryTable(SomeCountries())});
}

// Keeps every CPU busy at normal priority while it lives, so that a reader
// started at the lowest priority crawls through its load: it would
// otherwise read even a large database before the test can catch it.
class BusyProcessors {
public:
    BusyProcessors() {
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i) {
            spinners_.emplace_back([](const std::stop_token& stop) {
                while (!stop.stop_requested()) {
                }
            });
        }
    }

private:
    std::vector<std::jthread> spinners_;
};

bool LockIsFree(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) ::close(fd);
    return free;
}

struct KillCase {
    int signal;
    std::string name;
};

void PrintTo(const KillCase& kill, std::ostream* out) { *out << kill.name; }

class KilledParent : public ::testing::TestWithParam<KillCase> {};

// A program killed while the reader loads a large database (a user's
// Ctrl-C, a session's end): the reader ends with it and the database is
// free at once for the next run, instead of being "in use" until the
// reader has finished a load that nobody waits for.
TEST_P(KilledParent, TakesItsReaderAndTheLockWithIt) {
    const TempDir folder;
    const std::string path = WriteLargeLookup(folder);
    const ReaperOfOrphans reaper;
    std::optional<BusyProcessors> busy(std::in_place);
    WaitedProcess program(StartProbe(path));
    ASSERT_GT(program.Pid(), 0);
    std::optional<pid_t> readerPid;
    ASSERT_TRUE(WaitUntil([&] { return (readerPid = ChildOf(program.Pid())).has_value(); }));
    WaitedProcess reader(*readerPid);
    ASSERT_TRUE(StopDuringLoad(reader.Pid(), path)) << "the load ended before the test caught it";
    busy.reset();

    ::kill(program.Pid(), GetParam().signal);
    ASSERT_TRUE(EndedBy(program.WaitForEnd(), GetParam().signal));
    const std::optional<int> readerEnd = reader.WaitForEnd();
    ASSERT_TRUE(readerEnd.has_value()) << "the reader lives on after its parent";
    EXPECT_TRUE(EndedBy(readerEnd, SIGKILL)) << *readerEnd;
    EXPECT_TRUE(LockIsFree(path));
}

INSTANTIATE_TEST_SUITE_P(TableReader, KilledParent,
                         ::testing::Values(KillCase{SIGTERM, "SIGTERM"}, KillCase{SIGKILL, "SIGKILL"}),
                         [](const auto& info) { return TestNameOf(info.param.name); });

struct ReaderRun {
    std::string answer;
    int status = -1;
};

// Runs the reader as the engine does (the database at descriptor 0, the
// answer pipe at 3 and 2), telling it that its parent is claimedParent;
// under an address space limit when one is given.
ReaderRun RunReader(const std::string& database, pid_t claimedParent, std::optional<rlim_t> addressSpace = {}) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};
    const std::string parent = std::to_string(claimedParent);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(database.c_str(), O_RDONLY);
        if (fd < 0 || ::dup2(fd, 0) != 0 || ::dup2(ends[1], 3) != 3 || ::dup2(ends[1], 2) != 2) ::_exit(125);
        const rlimit limit{addressSpace.value_or(RLIM_INFINITY), addressSpace.value_or(RLIM_INFINITY)};
        if (addressSpace && ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
        ::execl(KESTRANE_TABLE_READER, KESTRANE_TABLE_READER, "15", "100000000", "1073741824", parent.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(125);
    }
    ::close(ends[1]);
    ReaderRun run;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
        run.answer.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    ::waitpid(pid, &run.status, 0);
    return run;
}

// A parent that dies before its reader has asked to end with it leaves the
// reader with another parent: the reader sees that and reads nothing.
TEST(TableReader, EndsAtOnceWhenItsParentIsNotTheOneThatStartedIt) {
    const TempDir folder;
    const std::string path = WriteSomeLookup(folder);
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);

    const ReaderRun orphaned = RunReader(path, gone);
    EXPECT_TRUE(EndedBy(orphaned.status, SIGKILL)) << orphaned.status;
    EXPECT_EQ(orphaned.answer, "");
    const ReaderRun started = RunReader(path, ::getpid());
    EXPECT_TRUE(WIFEXITED(started.status) && WEXITSTATUS(started.status) == 0) << started.status;
    EXPECT_GT(started.answer.size(), 8u);
}

// Under any address space limit, from one too small to load the reader to
// one that is enough, the reader answers with the tables of a good
// database, or ends with its status for memory that ran out and no answer,
// or, below what the system needs to load it, the loader ends it and says
// that it could not map or allocate: never a signal, and never a reason
// that would call the file damaged.
TEST(TableReader, UnderAnyAddressSpaceLimitAnswersOrSaysThatMemoryRanOut) {
#ifdef KESTRANE_SANITIZED_BUILD
    GTEST_SKIP() << "AddressSanitizer's shadow memory needs far more address space than any limit here";
#endif
    const TempDir folder;
    std::vector<AliasRow> aliases;
    for (int i = 0; i < 20000; ++i) aliases.emplace_back("P" + std::to_string(i), "K");
    const std::string path = WriteLookup(folder, {AliasTable(aliases), CountryTable(SomeCountries())});
    constexpr rlim_t kStep = 256 * 1024;
    int answeredInARow = 0;
    std::vector<std::string> endings;
    for (rlim_t limit = 4 << 20; answeredInARow < 8; limit += kStep) {
        ASSERT_LT(limit, rlim_t{256} << 20) << "the reader never answered";
        SCOPED_TRACE("limit " + std::to_string(limit / 1024) + " KiB");
        const ReaderRun run = RunReader(path, ::getpid(), limit);
        ASSERT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status);
        const int code = WEXITSTATUS(run.status);
        answeredInARow = code == 0 ? answeredInARow + 1 : 0;
        endings.push_back(std::to_string(code));
        if (code == 0) {
            EXPECT_EQ(run.answer.substr(0, 4), "KTB1");
        } else if (code == 3) {
            EXPECT_EQ(run.answer, "");
        } else {
            EXPECT_EQ(code, 127) << run.answer;
            const bool saysShortage = Contains(run.answer, "failed to map") || Contains(run.answer, "cannot map") ||
                                      Contains(run.answer, "allocate memory");
            EXPECT_TRUE(saysShortage) << run.answer;
        }
    }
    // The limits began where memory is short: some runs must have met it.
    EXPECT_NE(std::count(endings.begin(), endings.end(), "3"), 0);
}

// ---- where the programs find the reader ----

// A tree of its own: a copy of a program in bin/, as a lone copy or an
// installed program is; the reader's place lies relative to it.
class ReaderPlace : public ::testing::Test {
protected:
    ReaderPlace() {
        fs::create_directories(tree_.path() / "bin");
        fs::copy_file(KESTRANE_OPEN_PROBE, program_);
        fs::permissions(program_, fs::perms::owner_all);
    }

    CommandResult Open() const { return RunToEnd({program_, database_}, output_); }

    const TempDir tree_;
    const TempDir output_;
    const std::string program_ = tree_.File("bin/lookup-open-probe");
    const std::string place_ =
        (tree_.path() / "bin" / KESTRANE_READER_FROM_BINDIR / "kestrane-table-reader").lexically_normal().string();
    const std::string database_ = WriteSomeLookup(tree_);
};

TEST_F(ReaderPlace, AProgramRunsTheReaderAtItsPlaceRelativeToItself) {
    fs::create_directories(fs::path(place_).parent_path());
    fs::copy_file(KESTRANE_TABLE_READER, place_);
    fs::permissions(place_, fs::perms::owner_all);
    const CommandResult result = Open();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, "opened\n");
}

// Neither a file beside the program nor one of the build machine is run.
TEST_F(ReaderPlace, AProgramWithoutItsReaderRunsNoOtherOne) {
    const std::string marker = tree_.File("decoy-ran");
    const std::string decoy = tree_.Write("bin/kestrane-table-reader", "#!/bin/sh\ntouch '" + marker + "'\n");
    fs::permissions(decoy, fs::perms::owner_all);
    const CommandResult result = Open();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.err, "kestrane-table-reader is not installed (looked for " + place_ + ": missing)"))
        << result.err;
    EXPECT_FALSE(testing::FileExists(marker));
}

struct RefusedPlace {
    std::string name;
    void (*make)(const std::string& place);
    std::string reason;
};

void PrintTo(const RefusedPlace& place, std::ostream* out) { *out << place.name; }

class RefusedReader : public ReaderPlace, public ::testing::WithParamInterface<RefusedPlace> {};

TEST_P(RefusedReader, IsNamedWithTheReasonItWasRefused) {
    fs::create_directories(fs::path(place_).parent_path());
    GetParam().make(place_);
    const CommandResult result = Open();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(Contains(result.err, "(looked for " + place_ + ": " + GetParam().reason + ")")) << result.err;
}

void MakeNothing(const std::string&) {}
void MakeFolder(const std::string& place) { fs::create_directory(place); }
void MakeDanglingLink(const std::string& place) { fs::create_symlink("nowhere", place); }
void MakeUnexecutableCopy(const std::string& place) {
    fs::copy_file(KESTRANE_TABLE_READER, place);
    fs::permissions(place, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                               fs::perms::others_read);
}

INSTANTIATE_TEST_SUITE_P(TableReader, RefusedReader,
                         ::testing::Values(RefusedPlace{"missing", MakeNothing, "missing"},
                                           RefusedPlace{"dangling link", MakeDanglingLink, "missing"},
                                           RefusedPlace{"folder", MakeFolder, "not a regular file"},
                                           RefusedPlace{"no execute permission", MakeUnexecutableCopy,
                                                        "not executable"}),
                         [](const auto& info) { return TestNameOf(info.param.name); });

}  // namespace
}  // namespace kestrane::lookup
