// Hostile or unlucky setups around a run of the batch command: odd option
// spellings, damaged or strange data files, outputs that are not plain
// files or that another program holds, sources that are pipes or endless.
// Each must end in a clear exit and message, never a crash or a hang, and
// must leave files that are not the run's own untouched.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "JetWriter.h"
#include "LookupFixture.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

using testing::ChildProcess;
using testing::ChildStreams;
using testing::kNoLimits;

namespace fs = std::filesystem;
using testing::FileExists;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Stands in the output before each run; OutputUntouched compares against it to tell a refused run
// from one that truncated or rewrote the file.
constexpr const char* kPreviousOutput = "previous output";
// One complete text record. Its date is in month, day, year order, which is why kTextOptions says
// MMDDYY, and its call W1AW resolves through alias W to K and so to 291.
const std::string kTextLine = "06/15/07,1432,W1AW,599,579,20M,14.025,CW,100,Hiram,Newington,,,,L,N,5,Texas,W\r\n";

// Builds a 256-byte record by overwriting blanks in place: the 11 characters of date and time take
// columns 0 to 10, the call starts at column 12. Each replacement is as long as what it replaces,
// so the record keeps its size as long as the call fits behind column 12.
std::string FixedRecord(const std::string& call) {
    std::string record(256, ' ');
    record.replace(0, 11, "070615 1432");
    record.replace(12, call.size(), call);
    return record;
}

// Lays out a folder in which both a text and a fixed-length conversion have their input ready; a
// case then spoils one thing in it. The members are public because the setup and check functions
// of the cases stand outside the class.
class HostileSetup : public ::testing::Test {
public:
    HostileSetup() {
        // W and K both lead to K, so W1AW gives 291, and DL1ABC gives 230; the checks on the
        // output rely on these numbers.
        testing::WriteLookupDatabase(Data("lookup.mdb"), {{"K", "K"}, {"W", "K"}, {"DL", "DL"}},
                                     {{"K", 291, "United States"}, {"DL", 230, "Germany"}});
        WriteBytes(Data("States.txt"), "Texas=TX\r\n");
        WriteBytes(dir.File("qso.txt"), kTextLine);
        // The two records follow 261 NUL bytes, which makes 261 + 2 * 256 = 773 bytes in all.
        WriteBytes(dir.File("qso.dat"), std::string(261, '\0') + FixedRecord("DL1ABC") + FixedRecord("W1AW"));
        WriteBytes(output, kPreviousOutput);
    }

    std::string Data(const std::string& name) const { return dir.File(name); }

    // Only the options go through Words; the paths are appended afterwards as whole arguments, so
    // a blank in the folder's name could not split them. The output path is read at the time of
    // the call, so a setup that changed it is respected.
    CommandResult Convert(const std::string& options, const std::string& sourceName) const {
        std::vector<std::string> arguments = Words("convert --operator N0CALL " + options);
        arguments.insert(arguments.end(), {"--data-dir", dir.path().string(), dir.File(sourceName), output});
        return RunCli(arguments, dir);
    }

    // Writes a well-formed database in which the table named by missingTable goes under another
    // name. The file still opens and still has two tables, so the run can fail only on looking for
    // the one it needs.
    void WriteLookupWithout(std::string_view missingTable) const {
        jet::Table alias = testing::AliasTable({{"K", "K"}});
        jet::Table countries = testing::CountryTable({{"K", 291, {}}});
        if (missingTable == alias.name) alias.name = "Aliases";
        if (missingTable == countries.name) countries.name = "Countries";
        fs::remove(Data("lookup.mdb"));
        jet::WriteJet4Database(Data("lookup.mdb"), {alias, countries});
    }

    // The old file has to go first, as mkfifo fails with EEXIST on a path that is taken.
    void MakeFifo(const std::string& path) const {
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path;
    }

    // Holds the lock on path as another program that has it open would.
    void HoldLock(const std::string& path) {
        // flock needs no write access, so a read-only descriptor will do. The lock belongs to this
        // open file and lasts until the destructor closes heldFd_, that is, for the whole run.
        heldFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(heldFd_, 0);
        ASSERT_EQ(::flock(heldFd_, LOCK_EX), 0);
    }

    // Starts a program that writes the file name into the pipe pipeName as
    // soon as a reader opens it; it is ended with the test if none does.
    void WriteIntoPipe(const std::string& name, const std::string& pipeName) {
        MakeFifo(dir.File(pipeName));
        pipeWriter_ = std::make_unique<ChildProcess>(std::vector<std::string>{"cat", dir.File(name)},
                                                     ChildStreams{.stdoutPath = dir.File(pipeName)},
                                                     kNoLimits);
    }

    ~HostileSetup() override {
        if (heldFd_ >= 0) ::close(heldFd_);
    }

    // Declared before output, whose initial value is a path in this folder.
    TempDir dir;
    // Not constant: the OutputIsADevice case points it at /dev/null before the run.
    std::string output = dir.File("out.adi");

private:
    // -1 while no lock is held, which tells the destructor that there is nothing to close.
    int heldFd_ = -1;
    // Declared after dir and so destroyed before it: the writer is gone before the folder with its
    // pipe is.
    std::unique_ptr<ChildProcess> pipeWriter_;
};

// One row of kCases. setup changes the prepared folder, options and source shape the command line,
// and exitCode, message and check say how the run must end.
struct HostileCase {
    std::string name;
    std::function<void(HostileSetup&)> setup;
    std::string options;
    std::string source;
    int exitCode;
    // Must occur in stderr; every failure names what is wrong.
    std::string message;
    std::function<void(const HostileSetup&, const CommandResult&)> check;
};

// GoogleTest finds this by argument type and prints the case's name where it would otherwise dump
// the object's bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

const std::string kTextOptions = "--date-order MMDDYY --layout ver306";

void OutputUntouched(const HostileSetup& t, const CommandResult&) {
    EXPECT_EQ(ReadBytes(t.output), kPreviousOutput);
}

// Looks for the country number beside the call, so it also proves that the lookup worked: W1AW
// goes through alias W to K and 291.
void OneRecordWritten(const HostileSetup& t, const CommandResult& result) {
    EXPECT_NE(result.err.find("1 QSO's written.\n"), std::string::npos) << result.err;
    EXPECT_NE(ReadBytes(t.output).find("<CALL:4>W1AW<DXCC:3>291"), std::string::npos);
}

// kTextLine carries the state Texas, yet when States.txt cannot be used the record is still
// written, only without its State field.
void NoStateField(const HostileSetup& t, const CommandResult& result) {
    OneRecordWritten(t, result);
    EXPECT_EQ(ReadBytes(t.output).find("<State:"), std::string::npos);
}

void StillAPipe(const HostileSetup& t, const CommandResult&) { EXPECT_TRUE(fs::is_fifo(t.output)); }

// Ten bytes over 1 MiB: 1048576 + 10 = 1048586, the number that the problem file must quote.
const std::size_t kLongLine = (std::size_t{1} << 20) + 10;

// A failed run is checked for what it left alone, a successful one for what it wrote. An unusable
// lookup database ends the run with 1, while an unusable States.txt costs only a message and the
// State field, with exit code 0.
const HostileCase kCases[] = {
    {"DateOrderInLowerCase", [](HostileSetup&) {}, "--date-order mmddyy --layout ver306", "qso.txt", 0, "",
     OneRecordWritten},
    {"LayoutInMixedCase", [](HostileSetup&) {}, "--date-order MmDdYy --layout Ver306", "qso.txt", 0, "",
     OneRecordWritten},
    {"LookupWithoutAliasTable", [](HostileSetup& t) { t.WriteLookupWithout(testing::schema::alias::kTable); }, kTextOptions, "qso.txt",
     1, "Error opening database.\n", OutputUntouched},
    {"LookupWithoutCountryTable", [](HostileSetup& t) { t.WriteLookupWithout(testing::schema::countries::kTable); }, kTextOptions,
     "qso.dat", 1, "Error opening database.\n", OutputUntouched},
    {"LookupIsAPipe", [](HostileSetup& t) { t.MakeFifo(t.Data("lookup.mdb")); }, kTextOptions, "qso.txt", 1,
     "Error opening database.\n", OutputUntouched},
    {"StateTableIsAPipe", [](HostileSetup& t) { t.MakeFifo(t.Data("States.txt")); }, kTextOptions, "qso.txt",
     0, "States.txt\": it is a pipe", NoStateField},
    {"StateTableTooLarge",
     [](HostileSetup& t) {
         // Each row has 10 bytes, so the loop stops after 104858 rows with 1048580 bytes, the
         // first size above 1 MiB.
         std::string table;
         while (table.size() <= (std::size_t{1} << 20)) table += "Texas=TX\r\n";
         WriteBytes(t.Data("States.txt"), table);
     },
     kTextOptions, "qso.txt", 0, "States.txt\": it is larger than 1 MiB", NoStateField},
    {"OutputIsAPipe", [](HostileSetup& t) { t.MakeFifo(t.output); }, kTextOptions, "qso.txt", 1,
     "out.adi\": it is a pipe (FIFO), not a regular file", StillAPipe},
    {"OutputIsADevice", [](HostileSetup& t) { t.output = "/dev/null"; }, "", "qso.dat", 1,
     "\"/dev/null\": it is a device, not a regular file",
     [](const HostileSetup&, const CommandResult&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
    {"TextOutputHeldByAnotherProgram", [](HostileSetup& t) { t.HoldLock(t.output); }, kTextOptions, "qso.txt",
     1, "out.adi\": it is in use by another program", OutputUntouched},
    {"FixedOutputHeldByAnotherProgram", [](HostileSetup& t) { t.HoldLock(t.output); }, "", "qso.dat", 1,
     "out.adi\": it is in use by another program", OutputUntouched},
    {"ProblemFileIsAPipe",
     [](HostileSetup& t) {
         // The second line breaks off after the call, which gives the run a problem to record in
         // KSTR.ERR, here a pipe.
         WriteBytes(t.dir.File("qso.txt"), kTextLine + "6/15/07,1432,W1AW\r\n");
         t.MakeFifo(t.Data("KSTR.ERR"));
     },
     kTextOptions, "qso.txt", 1, "KSTR.ERR\": it is a pipe", [](const HostileSetup&, const CommandResult&) {}},
    {"SourceIsADevice",
     [](HostileSetup& t) { fs::create_symlink("/dev/zero", t.dir.File("zero.txt")); },
     kTextOptions, "zero.txt", 1, "zero.txt\": it is a device", OutputUntouched},
    {"FixedLogThroughAPipe", [](HostileSetup& t) { t.WriteIntoPipe("qso.dat", "pipe.dat"); }, "", "pipe.dat", 0, "2 QSO's written.\n",
     [](const HostileSetup& t, const CommandResult&) {
         // Both records must come through, each with its own country. The fixed-length log gives a
         // lower-case call tag, unlike the CALL of the text cases.
         const std::string written = ReadBytes(t.output);
         EXPECT_NE(written.find("<call:6>DL1ABC<DXCC:3>230"), std::string::npos) << written;
         EXPECT_NE(written.find("<call:4>W1AW<DXCC:3>291"), std::string::npos) << written;
     }},
    {"TextLineLongerThanOneMebibyte",
     [](HostileSetup& t) { WriteBytes(t.dir.File("qso.txt"), kTextLine + std::string(kLongLine, 'A') + "\r\n" + kTextLine); },
     kTextOptions, "qso.txt", 0, "2 QSO's written.\n1 record(s) had problems.",
     [](const HostileSetup& t, const CommandResult&) {
         // The problem file quotes the first 1024 bytes of the line and its full length without
         // the line break, 1048586. The good lines before and after it make up the 2 QSO's
         // written.
         EXPECT_EQ(ReadBytes(t.Data("KSTR.ERR")), "Bad input record : " + std::string(1024, 'A') + " ... (" +
                                                       std::to_string(kLongLine) + " bytes)\r\n");
     }},
};

// Deriving from HostileSetup lets the test pass itself to the setup and check functions, which
// know only that class.
class HostileRun : public HostileSetup, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileRun, EndsCleanlyWithAClearMessage) {
    const HostileCase& hostile = GetParam();
    // Runs after the constructor has filled the folder and before the command starts, so it can
    // replace or remove what was prepared.
    hostile.setup(*this);
    const CommandResult result = Convert(hostile.options, hostile.source);
    EXPECT_EQ(result.exitCode, hostile.exitCode) << result.err;
    EXPECT_NE(result.err.find(hostile.message), std::string::npos) << result.err;
    // An exception that nobody put into words tends to show up as its type, for example
    // std::bad_alloc.
    EXPECT_EQ(result.err.find("std::"), std::string::npos) << "a bare exception name: " << result.err;
    hostile.check(*this, result);
}

// GoogleTest takes these names into the test names, so each must be unique and made of letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, HostileRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::cli
