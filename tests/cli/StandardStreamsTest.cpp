// Standard streams that a shell or a calling program hands the batch
// command: standard output onto the run's own files, onto a full device,
// into a pipe whose reader goes away or that does not block, and standard
// descriptors that are closed. None may lose output unnoticed, and none may
// let a file of the run land where another belongs.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "LookupFixture.h"
#include "SampleContacts.h"
#include "TempDir.h"
#include "TestPipe.h"

namespace kestrane::cli {
namespace {

using testing::ChildExit;
using testing::ChildProcess;
using testing::ChildStreams;
using testing::FileExists;
using testing::kClosedStream;
using testing::kNoLimits;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

const std::string kProblem = "Could not find country for QZ9ZZ\r\n";

// contacts lines; the third is the only one with a problem.
std::string TextLog(int contacts) {
    std::string log;
    for (int i = 0; i < contacts; ++i) log += i == 2 ? kProblemContact : kContact;
    return log;
}

std::string FixedRecord(const std::string& call) {
    std::string record(256, ' ');
    record.replace(0, 11, "070615 1432");
    record.replace(12, call.size(), call);
    return record;
}

struct RunResult {
    ChildExit end;
    std::string out;
    std::string err;
};

class StandardStreams : public ::testing::Test {
public:
    StandardStreams() {
        testing::WriteLookupDatabase(dir.File("lookup.mdb"), {{"K", "K"}, {"W", "K"}, {"DL", "DL"}},
                                     {{"K", 291, "United States"}, {"DL", 230, "Germany"}});
        WriteBytes(dir.File("States.txt"), "Texas=TX\r\n");
        WriteBytes(dir.File("qso.txt"), TextLog(3));
        WriteBytes(dir.File("qso.dat"), std::string(261, '\0') + FixedRecord("DL1ABC") + FixedRecord("W1AW"));
        WriteBytes(dir.File("cty.csv"), "K,United States,291,NA,5,8,37.60,91.87,5.0,K W;\n");
    }

    std::vector<std::string> Convert(const std::string& source, const std::string& output) const {
        return {"convert", "--operator", "N0CALL", "--date-order", "MMDDYY", "--layout", "ver306",
                "--data-dir", dir.path().string(), dir.File(source), output};
    }

    std::vector<std::string> Lookup(const std::vector<std::string>& calls) const {
        std::vector<std::string> arguments = {"lookup", "--data-dir", dir.path().string()};
        arguments.insert(arguments.end(), calls.begin(), calls.end());
        return arguments;
    }

    std::vector<std::string> MakeLookup() const { return {"make-lookup", dir.File("cty.csv"), dir.File("new.mdb")}; }

    // Runs the command with streams, its standard error going to a file.
    RunResult Run(const std::vector<std::string>& arguments, ChildStreams streams) const {
        streams.stderrPath = dir.File("stderr.txt");
        ChildProcess child(CliCommand(arguments), streams, kNoLimits);
        return Finish(child, streams.stdoutPath);
    }

    // The same without the time limit in between, which would itself meet
    // the closed descriptors before the command does.
    RunResult RunDirectly(const std::vector<std::string>& arguments, const ChildStreams& streams) const {
        std::vector<std::string> argv = {KESTRANE_CLI_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        ChildProcess child(argv, streams, kNoLimits);
        return Finish(child, streams.stdoutPath);
    }

    TempDir dir;

private:
    RunResult Finish(ChildProcess& child, const std::string& stdoutPath) const {
        RunResult result{child.Wait(), "", ""};
        if (FileExists(dir.File("stderr.txt"))) result.err = ReadBytes(dir.File("stderr.txt"));
        if (stdoutPath.starts_with(dir.path().string()) && FileExists(stdoutPath)) result.out = ReadBytes(stdoutPath);
        return result;
    }
};

// --- Standard output onto the run's own files ------------------------------

struct OwnFileCase {
    std::string name;
    std::string source;
    std::string target;  // the file in the test folder that standard output is
    int flags;
};

void PrintTo(const OwnFileCase& c, std::ostream* out) { *out << c.name; }

constexpr int kTruncate = O_WRONLY | O_CREAT | O_TRUNC;  // "> file"
constexpr int kAppend = O_WRONLY | O_CREAT | O_APPEND;   // ">> file"
constexpr int kReadWrite = O_RDWR | O_CREAT;             // "1<> file"

const OwnFileCase kOwnFiles[] = {
    {"ProblemFile", "qso.txt", "KSTR.ERR", kTruncate},
    {"SourceOpenForReadingAndWriting", "qso.txt", "qso.txt", kReadWrite},
    {"FixedSourceAppendedTo", "qso.dat", "qso.dat", kAppend},
    {"StateTable", "qso.txt", "States.txt", kTruncate},
    {"LookupDatabase", "qso.txt", "lookup.mdb", kTruncate},
    {"LookupDatabaseAppendedTo", "qso.dat", "lookup.mdb", kAppend},
};

class StandardOutputOntoOwnFile : public StandardStreams, public ::testing::WithParamInterface<OwnFileCase> {};

// The shell opened the file before the command started; a file named with
// ">" is empty already. The run must still refuse, name the real cause and
// change nothing more.
TEST_P(StandardOutputOntoOwnFile, IsRefusedBeforeTheDataFilesAreOpened) {
    const OwnFileCase& own = GetParam();
    const std::string target = dir.File(own.target);
    if (!FileExists(target)) WriteBytes(target, "");
    std::vector<std::string> files = {"qso.txt", "qso.dat", "lookup.mdb", "States.txt"};
    std::vector<std::string> before;
    for (const std::string& name : files) before.push_back(ReadBytes(dir.File(name)));

    const RunResult result =
        Run(Convert(own.source, "-"), ChildStreams{.stdoutPath = target, .stdoutFlags = own.flags});

    EXPECT_TRUE(result.end.exited && result.end.code == 1) << result.end.code << ": " << result.err;
    EXPECT_NE(result.err.find("Standard output is"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(own.target), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Error opening database"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("QSO's written"), std::string::npos) << result.err;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (files[i] == own.target && own.flags == kTruncate) continue;  // the shell emptied it
        EXPECT_TRUE(ReadBytes(dir.File(files[i])) == before[i]) << files[i] << " changed";
    }
    if (own.target == "KSTR.ERR") {
        EXPECT_EQ(ReadBytes(target), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardOutputOntoOwnFile, ::testing::ValuesIn(kOwnFiles),
                         [](const auto& info) { return info.param.name; });

// --- Lost standard output -------------------------------------------------

struct CommandCase {
    std::string name;
    std::vector<std::string> (*arguments)(const StandardStreams&);
    std::string stdinName;  // empty: /dev/null
    // What KSTR.ERR must hold afterwards; empty: no check.
    std::string problems;
};

void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

std::string ManyCalls() {
    std::string calls;
    for (int i = 0; i < 20000; ++i) calls += "W1AW\n";
    return calls;
}

const CommandCase kFullDevice[] = {
    {"LookupOfCallsGiven", [](const StandardStreams& t) { return t.Lookup({"W1AW", "DL1ABC"}); }, "", ""},
    {"LookupOfCallsRead", [](const StandardStreams& t) { return t.Lookup({}); }, "calls.txt", ""},
    {"ConvertToDash", [](const StandardStreams& t) { return t.Convert("qso.txt", "-"); }, "", kProblem},
    {"MakeLookup", [](const StandardStreams& t) { return t.MakeLookup(); }, "", ""},
};

class StandardOutputOnAFullDevice : public StandardStreams, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(StandardOutputOnAFullDevice, FailsNamingStandardOutput) {
    WriteBytes(dir.File("calls.txt"), "W1AW\nDL1ABC\n");
    const CommandCase& command = GetParam();
    const std::string input = command.stdinName.empty() ? "/dev/null" : dir.File(command.stdinName);
    const RunResult result =
        Run(command.arguments(*this), ChildStreams{.stdinPath = input, .stdoutPath = "/dev/full"});
    EXPECT_TRUE(result.end.exited && result.end.code == 1) << result.end.code << ": " << result.err;
    EXPECT_NE(result.err.find("standard output"), std::string::npos) << result.err;
    if (!command.problems.empty()) {
        EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")), command.problems);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StandardOutputOnAFullDevice, ::testing::ValuesIn(kFullDevice),
                         [](const auto& info) { return info.param.name; });

// The reader of the pipe reads a little and goes away, as "| head -c100"
// does. Both outputs are many times what a pipe holds, so the command is
// still writing when the reader is gone.
const CommandCase kReaderGone[] = {
    {"ConvertToDash", [](const StandardStreams& t) { return t.Convert("big.txt", "-"); }, "", kProblem},
    {"LookupOfCallsRead", [](const StandardStreams& t) { return t.Lookup({}); }, "calls.txt", ""},
};

class ReaderOfStandardOutputGoesAway : public StandardStreams, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ReaderOfStandardOutputGoesAway, FailsWithExitOneAndCompletesTheProblemFile) {
    WriteBytes(dir.File("big.txt"), TextLog(5000));
    WriteBytes(dir.File("calls.txt"), ManyCalls());
    const CommandCase& command = GetParam();
    const std::string input = command.stdinName.empty() ? "/dev/null" : dir.File(command.stdinName);
    TestPipe pipe;
    ChildProcess child(CliCommand(command.arguments(*this)),
                       ChildStreams{.stdinPath = input, .stdoutPath = pipe.WriteEndPath(),
                                    .stderrPath = dir.File("stderr.txt")},
                       kNoLimits);
    pipe.CloseWriteEnd();
    std::string head(100, '\0');
    for (std::size_t got = 0; got < head.size();) {
        const ssize_t n = ::read(pipe.ReadEnd(), head.data() + got, head.size() - got);
        ASSERT_GT(n, 0) << "the command wrote less than 100 bytes";
        got += static_cast<std::size_t>(n);
    }
    pipe.CloseReadEnd();
    const ChildExit end = child.Wait();
    const std::string err = ReadBytes(dir.File("stderr.txt"));

    EXPECT_TRUE(end.exited && end.code == 1) << (end.exited ? "exit " : "signal ") << end.code << ": " << err;
    EXPECT_NE(err.find("standard output"), std::string::npos) << err;
    if (!command.problems.empty()) {
        EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")), command.problems);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderOfStandardOutputGoesAway, ::testing::ValuesIn(kReaderGone),
                         [](const auto& info) { return info.param.name; });

// --- A pipe that does not block -------------------------------------------

// Shrinks the pipe to one page and fills it until it takes no more.
void ShrinkAndFillPipe(const TestPipe& pipe) {
    ASSERT_GE(::fcntl(pipe.WriteEnd(), F_SETPIPE_SZ, 4096), 0);
    ::fcntl(pipe.WriteEnd(), F_SETFL, ::fcntl(pipe.WriteEnd(), F_GETFL) | O_NONBLOCK);
    const std::string block(4096, 'f');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
        while (::write(pipe.WriteEnd(), block.data(), size) > 0) {
        }
        ASSERT_EQ(errno, EAGAIN);
    }
}

std::string ReadToEnd(int fd) {
    std::string bytes;
    char block[4096];
    for (ssize_t got; (got = ::read(fd, block, sizeof block)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error("cannot read the pipe");
        bytes.append(block, static_cast<std::size_t>(got));
    }
    return bytes;
}

const CommandCase kNonBlocking[] = {
    {"ConvertToDash", [](const StandardStreams& t) { return t.Convert("big.txt", "-"); }, "", kProblem},
    {"LookupOfCallsRead", [](const StandardStreams& t) { return t.Lookup({}); }, "calls.txt", ""},
};

class NonBlockingStandardOutput : public StandardStreams, public ::testing::WithParamInterface<CommandCase> {};

// The pipe holds one page and is full before the command starts, and the
// output is hundreds of pages: again and again a write finds the pipe full
// while the test is still reading. The command must wait for the reader
// each time, never give up or lose what it wrote.
TEST_P(NonBlockingStandardOutput, WaitsForTheReaderAndWritesEverything) {
    WriteBytes(dir.File("big.txt"), TextLog(3000));
    WriteBytes(dir.File("calls.txt"), ManyCalls());
    const CommandCase& command = GetParam();
    const std::string input = command.stdinName.empty() ? "/dev/null" : dir.File(command.stdinName);
    const RunResult reference =
        Run(command.arguments(*this), ChildStreams{.stdinPath = input, .stdoutPath = dir.File("ref.out")});
    ASSERT_GT(reference.out.size(), 100u * 4096) << reference.err;

    TestPipe pipe;
    ShrinkAndFillPipe(pipe);
    const std::string filled(static_cast<std::size_t>(pipe.Unread()), 'f');
    ChildProcess child(CliCommand(command.arguments(*this)),
                       ChildStreams{.stdinPath = input, .stdoutPath = pipe.WriteEndPath(),
                                    .stderrPath = dir.File("stderr.txt"), .stdoutFlags = O_WRONLY | O_NONBLOCK},
                       kNoLimits);
    pipe.CloseWriteEnd();
    const std::string received = ReadToEnd(pipe.ReadEnd());
    const ChildExit end = child.Wait();
    const std::string err = ReadBytes(dir.File("stderr.txt"));

    EXPECT_TRUE(end.exited && end.code == reference.end.code) << end.code << ": " << err;
    EXPECT_TRUE(received == filled + reference.out) << "received " << received.size() << " bytes, expected "
                                                     << filled.size() + reference.out.size() << "; " << err;
    if (!command.problems.empty()) {
        EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")), command.problems);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NonBlockingStandardOutput, ::testing::ValuesIn(kNonBlocking),
                         [](const auto& info) { return info.param.name; });

// --- Closed standard descriptors --------------------------------------------

struct ClosedCase {
    std::string name;
    std::vector<std::string> (*arguments)(const StandardStreams&);
    ChildStreams streams;
    int exitCode;
    std::string err;  // the whole of standard error, when it is open
    std::string out;  // the whole of standard output, when it is open
    bool writesNamedOutput;
};

void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.name; }

const std::string kNamedOutput = "named.adi";

const ClosedCase kClosed[] = {
    // Without the start-up step the lookup database became standard input.
    {"LookupReadingClosedInput", [](const StandardStreams& t) { return t.Lookup({}); },
     ChildStreams{.stdinPath = kClosedStream}, 0, "", "", false},
    {"LookupWritingToClosedOutput", [](const StandardStreams& t) { return t.Lookup({"W1AW"}); },
     ChildStreams{.stdoutPath = kClosedStream}, 1, "lookup: standard output is closed\n", "", false},
    {"ConvertToDashWithClosedOutput", [](const StandardStreams& t) { return t.Convert("qso.txt", "-"); },
     ChildStreams{.stdoutPath = kClosedStream}, 1, "convert: standard output is closed\n", "", false},
    {"ConvertToAFileWithEveryStreamClosed",
     [](const StandardStreams& t) { return t.Convert("qso.txt", t.dir.File(kNamedOutput)); },
     ChildStreams{.stdinPath = kClosedStream, .stdoutPath = kClosedStream, .stderrPath = kClosedStream}, 0, "", "",
     true},
};

class ClosedStandardDescriptor : public StandardStreams, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedStandardDescriptor, NoFileLandsOnItAndAResultForItIsRefused) {
    const ClosedCase& closed = GetParam();
    ChildStreams streams = closed.streams;
    if (streams.stdoutPath != kClosedStream) streams.stdoutPath = dir.File("stdout.txt");
    if (streams.stderrPath != kClosedStream) streams.stderrPath = dir.File("stderr.txt");
    const RunResult result = RunDirectly(closed.arguments(*this), streams);

    EXPECT_TRUE(result.end.exited && result.end.code == closed.exitCode) << result.end.code << ": " << result.err;
    EXPECT_EQ(result.err, closed.err);
    EXPECT_EQ(result.out, closed.out);
    // A run that refused standard output did nothing else; one that ran
    // wrote its problem file and its output, and nothing more into them.
    if (closed.exitCode != 0) {
        EXPECT_FALSE(FileExists(dir.File("KSTR.ERR")));
    }
    if (closed.writesNamedOutput) {
        EXPECT_EQ(ReadBytes(dir.File("KSTR.ERR")), kProblem);
        const std::string output = ReadBytes(dir.File(kNamedOutput));
        ASSERT_GE(output.size(), 7u);
        EXPECT_EQ(output.substr(output.size() - 7), "<EOR>\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedStandardDescriptor, ::testing::ValuesIn(kClosed),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::cli
