// A conversion stopped by SIGINT, SIGTERM or SIGHUP part-way through its
// source. Its output would end on a whole record and look complete, so the
// run takes away the output file it made; the problems found so far stay in
// KSTR.ERR; and the command ends by the signal, which a shell reports as
// status 128 + signal. Standard output is left as it is.
//
// The source is a pipe that the test feeds and never closes: once the run
// has read everything, it waits for more, and the test knows that the first
// part, with the one problem, has been converted.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FifoEnd.h"
#include "LookupFixture.h"
#include "SampleContacts.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::ChildExit;
using testing::ChildProcess;
using testing::ChildStreams;
using testing::FileExists;
using testing::kNoLimits;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

const std::string kHeaderStart = "ADIF conversion by";

// Several of the reader's 64 KiB blocks, the third line the only problem:
// once all of it is read, the first block has been converted.
std::string Source() {
    std::string log;
    for (int i = 0; i < 3000; ++i) log += i == 2 ? kProblemContact : kContact;
    return log;
}

// Tells whenever a file is read, through inotify; a guard against a run
// that stopped reading ends the wait with an error instead of a hang.
class ReadWatch {
public:
    explicit ReadWatch(const std::string& path) : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {
        if (fd_ < 0 || ::inotify_add_watch(fd_, path.c_str(), IN_ACCESS) < 0) {
            throw std::runtime_error("cannot watch " + path + ": " + std::strerror(errno));
        }
    }
    ~ReadWatch() { ::close(fd_); }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    void WaitForARead() const {
        pollfd event{fd_, POLLIN, 0};
        if (::poll(&event, 1, 60000) != 1) throw std::runtime_error("the run stopped reading its source");
        char events[4096];
        while (::read(fd_, events, sizeof events) > 0) {
        }
    }

private:
    int fd_;
};

// Writes bytes into the pipe and returns once the run has read them all.
void FeedUntilRead(const FifoEnd& pipe, const ReadWatch& watch, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(pipe.fd(), bytes.data(), bytes.size());
        if (written < 0 && errno == EAGAIN) {
            watch.WaitForARead();
            continue;
        }
        if (written < 0) throw std::runtime_error(std::string("cannot feed the pipe: ") + std::strerror(errno));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    while (pipe.Unread() > 0) watch.WaitForARead();
}

struct StopCase {
    std::string name;
    int signal;
    bool toStandardOutput;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

const StopCase kStops[] = {
    {"InterruptWithOutputFile", SIGINT, false},   {"TerminateWithOutputFile", SIGTERM, false},
    {"HangUpWithOutputFile", SIGHUP, false},      {"InterruptWithDash", SIGINT, true},
    {"TerminateWithDash", SIGTERM, true},         {"HangUpWithDash", SIGHUP, true},
};

class StoppedRun : public ::testing::TestWithParam<StopCase> {
protected:
    StoppedRun() {
        testing::WriteLookupDatabase(dir.File("lookup.mdb"), {{"K", "K"}, {"W", "K"}},
                                     {{"K", 291, "United States"}});
        WriteBytes(dir.File("States.txt"), "Texas=TX\r\n");
    }

    std::vector<std::string> Convert(const std::string& output) const {
        return {KESTRANE_CLI_PATH, "convert", "--operator", "N0CALL", "--date-order", "MMDDYY", "--layout",
                "ver306", "--data-dir", dir.path().string(), dir.File("pipe.txt"), output};
    }

    TempDir dir;
};

TEST_P(StoppedRun, EndsByTheSignalWithoutItsOutputFileAndKeepsTheProblemsFound) {
    const StopCase& stop = GetParam();
    const std::string output = dir.File("out.adi");
    const std::string stdoutFile = dir.File("stdout.adi");
    FifoEnd source(dir.File("pipe.txt"), O_RDWR | O_NONBLOCK);  // never waits, never ends the data
    const ReadWatch watch(dir.File("pipe.txt"));
    ChildProcess child(Convert(stop.toStandardOutput ? "-" : output),
                       ChildStreams{.stdoutPath = stdoutFile, .stderrPath = dir.File("stderr.txt")}, kNoLimits);
    FeedUntilRead(source, watch, Source());
    child.Signal(stop.signal);
    const ChildExit end = child.Wait();
    const std::string err = ReadBytes(dir.File("stderr.txt"));

    EXPECT_TRUE(!end.exited && end.code == stop.signal)
        << (end.exited ? "exit " : "signal ") << end.code << ": " << err;
    EXPECT_NE(err.find("stopped by SIG"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")), "Could not find country for QZ9ZZ\r\n");
    if (stop.toStandardOutput) {
        EXPECT_EQ(ReadBytes(stdoutFile).rfind(kHeaderStart, 0), 0u) << "standard output lost what it was given";
    } else {
        EXPECT_FALSE(FileExists(output)) << "the unfinished output was left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StoppedRun, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::cli
