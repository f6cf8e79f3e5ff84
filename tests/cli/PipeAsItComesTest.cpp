// A log that comes through a pipe is converted as it comes: whatever the
// writer has sent is converted while the run waits for more, not once a
// whole 64 KiB block of it has arrived. A writer that sends a few records
// and then stays quiet (a logging program that keeps its end open) must not
// hold them back. So once the run has read what the test wrote, and has had
// a moment to convert it, a SIGTERM must find every problem of it in
// KSTR.ERR; a reader that waits for a full block has converted nothing and
// made no KSTR.ERR.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "FifoEnd.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using namespace std::chrono_literals;
using testing::ChildExit;
using testing::ChildProcess;
using testing::ChildStreams;
using testing::FileExists;
using testing::kNoLimits;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// "Ver 3.06" lines whose dates are not 8 bytes: each is a "Bad input
// record", so each shows in KSTR.ERR once it is converted.
const std::vector<std::string> kBadLines = {
    "8/25/23,1000,ON4ABC,59,59,20M,14.200,SSB,100,Luc,Gent,,,,N,N,14,Belgium,ON",
    "2023-08-25,1010,PA3ABC,59,59,20M,14.210,SSB,100,Wim,Delft,,,,N,N,14,Netherlands,PA",
    "25.8.23,1020,DL1ABC,59,59,20M,14.220,SSB,100,Uwe,Bonn,,,,N,N,14,Germany,DL",
    "6/1/07,1030,W1AW,599,579,20M,14.025,CW,100,Hiram,Newington,,,,N,N,5,Connecticut,W1",
    "06/15/2007,1040,K5ABC,59,57,20M,14.250,SSB,100,Joe,Austin,,,,N,N,4,Texas,K5",
};

std::string TextLog() {
    std::string log;
    for (const std::string& line : kBadLines) log += line + "\r\n";
    return log;
}

std::string TextProblems() {
    std::string problems;
    for (const std::string& line : kBadLines) problems += "Bad input record : " + line + "\r\n";
    return problems;
}

constexpr std::size_t kFileHeaderSize = 261;
constexpr std::size_t kRecordSize = 256;
constexpr int kBadRecords = 5;

// A .DAT file header and records whose year ("ab") is no number; each is a
// "Bad input record" by its number. The rest of each record is a contact
// that would convert, so that only the year makes it a problem.
std::string FixedLog() {
    std::string log(kFileHeaderSize, ' ');
    for (int i = 0; i < kBadRecords; ++i) {
        std::string record(kRecordSize, ' ');
        record.replace(0, 6, "ab0615");    // year, month, day
        record.replace(7, 4, "1432");      // time on
        record.replace(12, 4, "W1AW");     // call
        record.replace(36, 6, "14.025");   // frequency
        record.replace(43, 2, "CW");       // mode
        log += record;
    }
    return log;
}

std::string FixedProblems() {
    std::string problems;
    for (int i = 1; i <= kBadRecords; ++i) problems += "Bad input record : record " + std::to_string(i) + "\r\n";
    return problems;
}

struct PipeCase {
    std::string name;
    std::string pipeName;  // its extension tells the reader
    std::vector<std::string> layout;
    std::string bytes;
    std::string problems;
};

void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.name; }

const PipeCase kPipes[] = {
    {"TextLog", "pipe.txt", {"--date-order", "MMDDYY", "--layout", "ver306"}, TextLog(), TextProblems()},
    {"FixedRecordLog", "pipe.dat", {}, FixedLog(), FixedProblems()},
};

// Waits, within limit, until done() holds; whether it did.
template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class PipeAsItComes : public ::testing::TestWithParam<PipeCase> {
protected:
    PipeAsItComes() {
        testing::WriteLookupDatabase(dir.File("lookup.mdb"), {{"K", "K"}, {"W", "K"}},
                                     {{"K", 291, "United States"}});
        WriteBytes(dir.File("States.txt"), "Texas=TX\r\n");
    }

    TempDir dir;
};

TEST_P(PipeAsItComes, ConvertsWhatCameBeforeTheWriterPaused) {
    const PipeCase& pipe = GetParam();
    ASSERT_LT(pipe.bytes.size(), 64u * 1024) << "the writer must stay short of a whole block";
    // The test keeps the pipe open for writing to its end and never closes
    // it: the run sees no end of the data, only a writer that paused.
    FifoEnd source(dir.File(pipe.pipeName), O_RDWR | O_NONBLOCK);
    std::vector<std::string> arguments = {"convert", "--operator", "N0CALL"};
    arguments.insert(arguments.end(), pipe.layout.begin(), pipe.layout.end());
    arguments.insert(arguments.end(),
                     {"--data-dir", dir.path().string(), dir.File(pipe.pipeName), dir.File("out.adi")});
    // Under timeout (CliCommand), which hands the signal on and ends as its
    // child did: a run that ignored it still ends.
    ChildProcess child(CliCommand(arguments), ChildStreams{.stderrPath = dir.File("stderr.txt")}, kNoLimits);

    // Far less than the pipe holds, so the write takes it all at once.
    const ssize_t written = ::write(source.fd(), pipe.bytes.data(), pipe.bytes.size());
    ASSERT_EQ(written, static_cast<ssize_t>(pipe.bytes.size())) << std::strerror(errno);
    const bool read = WaitFor([&] { return source.Unread() == 0; }, 30000ms);
    // The pause: a moment for the run to convert what it read. It ends as
    // soon as the problems are there; a run that holds its problem lines in
    // a buffer until it stops gets the whole second.
    const std::string problemFile = dir.File("KSTR.ERR");
    if (read) {
        WaitFor([&] { return FileExists(problemFile) && ReadBytes(problemFile) == pipe.problems; }, 1000ms);
    }
    child.Signal(SIGTERM);
    const ChildExit end = child.Wait();
    const std::string err = ReadBytes(dir.File("stderr.txt"));

    ASSERT_TRUE(read) << "the run did not read the " << pipe.bytes.size() << " bytes written into the pipe: " << err;
    EXPECT_TRUE(!end.exited && end.code == SIGTERM) << (end.exited ? "exit " : "signal ") << end.code << ": " << err;
    ASSERT_TRUE(FileExists(problemFile))
        << "the run read the " << pipe.bytes.size() << " bytes of problems and converted none of them before it "
        << "was stopped: it waits for more of the pipe before it converts what came";
    EXPECT_EQ(ReadBytes(problemFile), pipe.problems);
    EXPECT_FALSE(FileExists(dir.File("out.adi"))) << "the unfinished output was left behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, PipeAsItComes, ::testing::ValuesIn(kPipes),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::cli
