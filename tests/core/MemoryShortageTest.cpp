// Memory that runs out in the middle of opening the lookup database, of a
// run or of a command of the batch command: every allocation through
// operator new fails in turn, and each time the step ends with
// std::bad_alloc or with a report that says so, never with a crash, a
// report of a damaged file, or output that the step without the failure
// would not have written. The process limit that the batch command meets as
// a whole is tested in tests/cli/MemoryLimitTest.cpp.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <gtest/gtest.h>

#include "AllocationFault.h"
#include "CommandSteps.h"
#include "Commands.h"
#include "ConversionFixture.h"
#include "ConverterCore.h"
#include "ExitCodes.h"
#include "InMemoryLookup.h"
#include "LookupFixture.h"
#include "UniqueDescriptor.h"

namespace kestrane::testing {
namespace {

bool Contains(const std::string& text, const std::string& wanted) { return text.find(wanted) != std::string::npos; }

// What step gave with the allocation numbered failing failing: its result,
// or none when it threw std::bad_alloc.
template <typename Result>
struct Attempt {
    bool allocationFailed = false;
    std::optional<Result> result;
};

template <typename Step>
auto WithAllocationFailing(std::size_t failing, Step&& step) -> Attempt<decltype(step())> {
    const AllocationFault fault(failing);
    try {
        auto result = step();
        return {fault.Failed(), std::move(result)};
    } catch (const std::bad_alloc&) {
        return {fault.Failed(), std::nullopt};
    }
}

// Runs step with each of its allocations failing in turn, the first to the
// last, and then once whole, and hands each attempt to check, which runs
// with no allocation failing.
template <typename Step, typename Check>
void ForEachAllocationFailing(Step&& step, Check&& check) {
    for (std::size_t failing = 0;; ++failing) {
        const auto attempt = WithAllocationFailing(failing, step);
        SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
        if (!attempt.allocationFailed) {
            EXPECT_TRUE(attempt.result.has_value()) << "bad_alloc without a failed allocation";
            check(attempt);
            return;
        }
        check(attempt);
    }
}

// More keys than a hash table holds in its first, smallest room, in every
// table that the lookup keys; so many that the tables, made with room for
// their rows, would have to grow if the hash map filled fewer buckets than
// the lookup counts on (55 of 63), and a failure would then meet it growing.
std::vector<jet::Table> ManyRowTables() {
    std::vector<AliasRow> aliases;
    std::vector<CountryRow> countries;
    std::vector<ExactRow> exact;
    std::vector<HistoryRow> history;
    for (int i = 0; i < 55; ++i) {
        const std::string cid = "C" + std::to_string(i);
        countries.push_back({cid, 100 + i, "Entity " + std::to_string(i)});
        aliases.emplace_back("P" + std::to_string(i) + "A", cid);
        exact.emplace_back("X" + std::to_string(i) + "XYZ", cid);
        history.push_back({"H" + std::to_string(i), 200 + i, "Old " + std::to_string(i), std::monostate{},
                           std::string("199001010000")});
    }
    return {AliasTable(aliases), CountryTable(countries), ExactTable(exact), HistoryTable(history)};
}

TEST(MemoryShortage, LookupTablesAreBuiltWholeOrNotEnoughMemoryIsThrown) {
    const std::vector<jet::Table> tables = ManyRowTables();
    ForEachAllocationFailing([&] { return InMemoryTables(tables); },
                             [](const Attempt<lookup::LookupTables>& attempt) {
                                 if (!attempt.result) return;
                                 const lookup::LookupTables& built = *attempt.result;
                                 ASSERT_EQ(built.AliasRows("P54A").size(), 1u);
                                 EXPECT_EQ(built.AliasRows("P54A").front()->number, "154");
                                 EXPECT_EQ(built.ExactRows("x54xyz").size(), 1u);
                                 ASSERT_NE(built.PastEntityOfPrefix("H54ABC", 0), nullptr);
                                 EXPECT_EQ(built.PastEntityOfPrefix("H54ABC", 0)->number, "254");
                             });
}

// The window and the batch command open the database through the core and
// show its message as it is.
TEST(MemoryShortage, OpeningTheLookupSaysThatMemoryRanOut) {
    const TempDir folder;
    WriteLookup(folder, {AliasTable(SomeAliases()), CountryTable(SomeCountries())});
    RecordingObserver observer;
    ConverterCore core(folder.path().string(), observer);
    const std::string expected = "not enough memory to open the lookup database " + folder.File("lookup.mdb");
    ForEachAllocationFailing([&] { return core.OpenLookup(); },
                             [&](const Attempt<lookup::LookupOpenResult>& attempt) {
                                 ASSERT_TRUE(attempt.result.has_value()) << "bad_alloc escaped";
                                 if (attempt.result->Available()) return;
                                 EXPECT_TRUE(Contains(attempt.result->message, expected)) << attempt.result->message;
                                 EXPECT_FALSE(Contains(attempt.result->message, "damaged"));
                             });
    // Nothing of a failed open stands in the way of the next.
    EXPECT_TRUE(core.OpenLookup().Available());
}

// A run stopped by a failed allocation has written every record and
// problem line before it once, in order, and nothing of the record it was
// on: the output and the problem file are each a prefix of the whole run's.
class RunOutOfMemory : public ConversionTest {};

TEST_F(RunOutOfMemory, StopsWithWhatWasConvertedBeforeIt) {
    resolver.answers["QZ9ZZ"] = DxccLookup{"", "Could not find country for QZ9ZZ"};
    std::string log;
    for (const std::string call : {"K1ABC", "QZ9ZZ", "DL1ABC", "W1A-W", "G4ABC", "QZ9ZZ", "JA1ABC"})
        log += "06/15/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";
    ConvertText(log);
    const std::string wholeOutput = Output();
    const std::string wholeProblems = Problems();
    ASSERT_FALSE(wholeProblems.empty());

    ForEachAllocationFailing(
        [&] {
            std::filesystem::remove(dir.File("KSTR.ERR"));
            return ConvertText(log);
        },
        [&](const Attempt<RunSummary>& attempt) {
            const std::string output = FileExists(choices.outputPath) ? Output() : "";
            const std::string problems = HasProblemFile() ? Problems() : "";
            if (attempt.result) {
                EXPECT_EQ(output, wholeOutput);
                EXPECT_EQ(problems, wholeProblems);
                return;
            }
            EXPECT_TRUE(wholeOutput.starts_with(output)) << output;
            EXPECT_TRUE(output.empty() || output.ends_with("<EOH>\r\n") || output.ends_with("<EOR>\r\n")) << output;
            EXPECT_TRUE(wholeProblems.starts_with(problems)) << problems;
        });
}

// Standard output led into a file while this lives, for a command that
// writes there.
class StandardOutputInto {
public:
    explicit StandardOutputInto(const std::string& path) : saved_(::dup(STDOUT_FILENO)) {
        const UniqueDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        ::dup2(file.Get(), STDOUT_FILENO);
    }
    ~StandardOutputInto() { ::dup2(saved_.Get(), STDOUT_FILENO); }
    StandardOutputInto(const StandardOutputInto&) = delete;
    StandardOutputInto& operator=(const StandardOutputInto&) = delete;

private:
    UniqueDescriptor saved_;
};

// A subcommand of the batch command, its command line read beforehand, run
// as main runs it with each of its allocations failing in turn: it does
// the whole work, or ends with exit 1 and the words that say that memory
// ran out (never the text of std::bad_alloc) after a prefix of the work.
// run(err) runs the command, its messages going to err.
template <typename Run>
void ExpectWholeWorkOrOutOfMemory(Run&& run, const std::string& name, const TempDir& folder,
                                  const std::string& wholeOut) {
    for (std::size_t failing = 0;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
        std::optional<std::ofstream> err(folder.File("err"));
        std::optional<StandardOutputInto> out(folder.File("out"));
        const Attempt<int> attempt =
            WithAllocationFailing(failing, [&] { return cli::RunWithinMemory([&] { return run(*err); }, name, *err); });
        out.reset();
        err.reset();
        ASSERT_TRUE(attempt.result.has_value()) << "bad_alloc escaped";
        const std::string said = ReadBytes(folder.File("err"));
        const std::string written = ReadBytes(folder.File("out"));
        if (*attempt.result == cli::kExitOk) {
            EXPECT_EQ(written, wholeOut);
        } else {
            EXPECT_EQ(*attempt.result, cli::kExitError) << said;
            EXPECT_TRUE(Contains(said, "not enough memory")) << said;
            EXPECT_FALSE(Contains(said, "bad_alloc")) << said;
            EXPECT_TRUE(wholeOut.starts_with(written)) << written;
        }
        if (!attempt.allocationFailed) return;
    }
}

TEST(MemoryShortage, TheLookupCommandAnswersOrSaysThatMemoryRanOut) {
    const TempDir folder;
    WriteLookup(folder, {AliasTable(SomeAliases()), CountryTable(SomeCountries())});
    CLI::App app;
    const cli::LookupCommand command(app);
    // In CLI11's order: the last argument first.
    app.parse(std::vector<std::string>{"DL1ABC", "KH6XY", folder.path().string(), "--data-dir", "lookup"});
    ExpectWholeWorkOrOutOfMemory([&](std::ostream& err) { return command.Run(STDIN_FILENO, err, false); }, "lookup",
                                 folder, "KH6XY\t110\tHawaii\nDL1ABC\t230\tFed. Rep. of Germany\n");
}

// The conversion to standard output, the lookup database and the state
// table opened first, KSTR.ERR written on the way.
TEST(MemoryShortage, TheConvertCommandConvertsOrSaysThatMemoryRanOut) {
    const TempDir folder;
    WriteLookup(folder, {AliasTable(SomeAliases()), CountryTable(SomeCountries())});
    WriteBytes(folder.File("States.txt"), "Texas,TX\r\n");
    std::string log;
    for (const std::string call : {"K1ABC", "QZ9ZZ", "DL1ABC", "W1A-W", "KH6XY"})
        log += "06/15/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,Texas,K\r\n";
    WriteBytes(folder.File("qso.txt"), log);
    CLI::App app;
    const cli::ConvertCommand command(app);
    app.parse(std::vector<std::string>{"-", folder.File("qso.txt"), folder.path().string(), "--data-dir", "ver306",
                                       "--layout", "MMDDYY", "--date-order", "N0CALL", "--operator", "convert"});
    const auto run = [&](std::ostream& err) { return command.Run(err, false, false); };
    std::string wholeOut;
    {
        std::ofstream err(folder.File("err"));
        const StandardOutputInto out(folder.File("out"));
        ASSERT_EQ(run(err), cli::kExitOk);
    }
    wholeOut = ReadBytes(folder.File("out"));
    ASSERT_TRUE(Contains(wholeOut, "<EOR>"));
    ExpectWholeWorkOrOutOfMemory(run, "convert", folder, wholeOut);
}

}  // namespace
}  // namespace kestrane::testing
