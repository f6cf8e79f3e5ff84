// The batch command under an address space limit (the shell's "ulimit -v"),
// over a good lookup database that make-lookup builds from Debian's country
// file: from the least memory in which the command starts at all to more
// than it needs, in small steps, lookup and convert each either do their
// work or end with exit 1 and say that memory ran out: never by a signal,
// never hung, never calling the database damaged; and a conversion stopped
// so has written a prefix of what the whole run writes.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "CliRunner.h"
#include "TempDir.h"

namespace kestrane::cli {
namespace {

namespace fs = std::filesystem;
using testing::ChildExit;
using testing::ChildLimits;
using testing::ChildProcess;
using testing::ChildStreams;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr rlim_t kMiB = rlim_t{1} << 20;
// Fine enough to meet each allocation of note that can fail on the way.
constexpr rlim_t kStep = 64 * 1024;
// Runs at once, each in a data folder of its own (a run locks lookup.mdb).
constexpr std::size_t kSlots = 8;

const std::string kLookupAnswer = "W1AW\t291\tUnited States\n";

// A .TXT log whose calls resolve, but for two, and one with a dash.
std::string TextLog() {
    std::string log;
    const char* calls[] = {"W1AW", "DL1ABC", "QZ9ZZ", "G4ABC/P", "JA1ABC", "W1A-W", "VK2ABC", "QZ9ZY"};
    for (int i = 0; i < 40; ++i) {
        log += "06/15/07," + std::to_string(1000 + i) + "," + calls[i % 8] +
               ",599,579,20M,14.025,CW,100,Joe,Town,\"Via bureau\",,,N,N,5,Texas,K\r\n";
    }
    return log;
}

struct Ending {
    ChildExit end;
    std::string out;
    std::string err;
    std::string adif;      // the output file, empty when there is none
    std::string problems;  // KSTR.ERR, empty when there is none
};

// A data folder with the database and the log, and the commands run in it.
class Slot {
public:
    Slot(const std::string& database, const std::string& log) {
        fs::copy_file(database, dir_.File("lookup.mdb"));
        WriteBytes(dir_.File("qso.txt"), log);
    }

    std::vector<std::string> Lookup() const { return Command({"lookup", "--data-dir", Folder(), "W1AW"}); }
    std::vector<std::string> Convert() const {
        return Command({"convert", "--operator", "N0CALL", "--date-order", "MMDDYY", "--layout", "ver306",
                        "--data-dir", Folder(), dir_.File("qso.txt"), dir_.File("qso.adi")});
    }

    // Starts argv under the limit, afresh: no output of an earlier run.
    std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, std::optional<rlim_t> limit) const {
        fs::remove(dir_.File("qso.adi"));
        fs::remove(dir_.File("KSTR.ERR"));
        const ChildStreams streams{"/dev/null", dir_.File("out"), dir_.File("err")};
        ChildLimits limits;
        limits.dropRoot = false;
        limits.maxAddressBytes = limit;
        return std::make_unique<ChildProcess>(argv, streams, limits);
    }

    Ending Finish(ChildProcess& child) const {
        const ChildExit end = child.Wait();
        return {end, ReadBytes(dir_.File("out")), ReadBytes(dir_.File("err")), ReadIfThere(dir_.File("qso.adi")),
                ReadIfThere(dir_.File("KSTR.ERR"))};
    }

    Ending Run(const std::vector<std::string>& argv, std::optional<rlim_t> limit) const {
        return Finish(*Start(argv, limit));
    }

private:
    static std::string ReadIfThere(const std::string& path) { return fs::exists(path) ? ReadBytes(path) : ""; }

    // A run that hangs is ended: a fault of its own, which shows as exit 124.
    static std::vector<std::string> Command(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {"timeout", "-k", "5", "60", KESTRANE_CLI_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return argv;
    }
    std::string Folder() const { return dir_.path().string(); }

    TempDir dir_;
};

bool Succeeds(const Slot& slot, const std::vector<std::string>& argv, rlim_t limit) {
    const Ending ending = slot.Run(argv, limit);
    return ending.end.exited && ending.end.code == 0;
}

// The least limit, in steps, at which argv succeeds, between low (where it
// fails) and high (where it succeeds), for a command whose success only
// grows with the limit: the system loading the program.
rlim_t LeastSucceeding(const Slot& slot, const std::vector<std::string>& argv, rlim_t low, rlim_t high) {
    while (high - low > kStep) {
        const rlim_t middle = low + (high - low) / 2 / kStep * kStep;
        (Succeeds(slot, argv, middle) ? high : low) = middle;
    }
    return high;
}

bool Contains(const std::string& text, const std::string& wanted) { return text.find(wanted) != std::string::npos; }

class MemoryLimit : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef KESTRANE_SANITIZED_BUILD
        GTEST_SKIP() << "AddressSanitizer's shadow memory needs far more address space than any limit here";
#endif
        const CommandResult made = RunCli({"make-lookup", KESTRANE_COUNTRY_FILE, folder_.File("lookup.mdb")}, folder_);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        for (std::size_t i = 0; i < kSlots; ++i) slots_.push_back(std::make_unique<Slot>(folder_.File("lookup.mdb"), TextLog()));
        whole_ = slots_[0]->Run(slots_[0]->Convert(), std::nullopt);
        ASSERT_TRUE(whole_.end.exited && whole_.end.code == 0) << whole_.err;
        ASSERT_FALSE(whole_.problems.empty());
        // Where the command starts at all: below it, the system cannot load
        // the program, which then never runs a line of its own.
        const Slot& first = *slots_[0];
        floor_ = LeastSucceeding(first, {KESTRANE_CLI_PATH, "--version"}, kMiB, 256 * kMiB);
    }

    // Runs command of each slot under every limit from floor_ on, kSlots at
    // a time, until two batches in a row all succeeded, and checks each
    // ending; gives the limits that failed. Memory that a command needs does
    // not only grow with the limit (before the fixes of these tests, a
    // limit could crash the command where a lower one did not), so every
    // limit up to there is run.
    template <typename Command, typename Check>
    std::vector<rlim_t> Sweep(Command&& command, Check&& check) {
        std::vector<rlim_t> failedAt;
        for (rlim_t base = floor_, wholeBatches = 0; wholeBatches < 2; base += kSlots * kStep) {
            if (base > 256 * kMiB) {
                ADD_FAILURE() << "no run succeeded up to " << base / kMiB << " MiB";
                break;
            }
            const std::size_t failedBefore = failedAt.size();
            std::vector<std::unique_ptr<ChildProcess>> running;
            for (std::size_t i = 0; i < kSlots; ++i)
                running.push_back(slots_[i]->Start(command(*slots_[i]), base + i * kStep));
            for (std::size_t i = 0; i < kSlots; ++i) {
                const rlim_t limit = base + i * kStep;
                SCOPED_TRACE("limit " + std::to_string(limit / 1024) + " KiB");
                const Ending ending = slots_[i]->Finish(*running[i]);
                if (!ending.end.exited) {
                    ADD_FAILURE() << "ended by signal " << ending.end.code << "; " << ending.err;
                    failedAt.push_back(limit);
                } else if (ending.end.code != 0) {
                    failedAt.push_back(limit);
                    EXPECT_EQ(ending.end.code, 1) << ending.err;
                    EXPECT_TRUE(Contains(ending.err, "not enough memory")) << ending.err;
                    EXPECT_FALSE(Contains(ending.err, "damaged")) << ending.err;
                }
                check(ending);
            }
            wholeBatches = failedAt.size() == failedBefore ? wholeBatches + 1 : 0;
        }
        return failedAt;
    }

    TempDir folder_;
    std::vector<std::unique_ptr<Slot>> slots_;
    Ending whole_;
    rlim_t floor_ = 0;
};

TEST_F(MemoryLimit, LookupAnswersOrSaysThatMemoryRanOut) {
    const std::vector<rlim_t> failedAt = Sweep([](const Slot& slot) { return slot.Lookup(); },
                                               [](const Ending& ending) {
                                                   const bool answered = ending.end.exited && ending.end.code == 0;
                                                   EXPECT_EQ(ending.out, answered ? kLookupAnswer : "");
                                               });
    // The sweep began where memory is short: it must have met some.
    EXPECT_FALSE(failedAt.empty());
}

TEST_F(MemoryLimit, ConvertWritesAllOrAPrefixAndSaysThatMemoryRanOut) {
    const std::vector<rlim_t> failedAt = Sweep([](const Slot& slot) { return slot.Convert(); },
                                               [this](const Ending& ending) {
                                                   if (ending.end.exited && ending.end.code == 0) {
                                                       EXPECT_EQ(ending.adif, whole_.adif);
                                                       EXPECT_EQ(ending.problems, whole_.problems);
                                                       return;
                                                   }
                                                   EXPECT_TRUE(whole_.adif.starts_with(ending.adif)) << ending.adif;
                                                   EXPECT_TRUE(whole_.problems.starts_with(ending.problems))
                                                       << ending.problems;
                                               });
    EXPECT_FALSE(failedAt.empty());
}

}  // namespace
}  // namespace kestrane::cli
