// Memory that runs out in the middle of opening the lookup database or of a
// run: every allocation through operator new fails in turn, and each time
// the step ends with std::bad_alloc or with a report that says so, never
// with a crash, a report of a damaged file, or output that a run without
// the failure would not have written. The process limit that the batch
// command meets as a whole is tested in tests/cli/MemoryLimitTest.cpp.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationFault.h"
#include "ConversionFixture.h"
#include "ConverterCore.h"
#include "InMemoryLookup.h"
#include "LookupFixture.h"

namespace kestrane::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Runs step with each of its allocations failing in turn, the first to the
// last, and then once whole; hands onFailure the number that failed.
template <typename Step, typename OnFailure>
void WithEachAllocationFailing(Step&& step, OnFailure&& onFailure) {
    for (std::size_t failing = 0;; ++failing) {
        bool threw = false;
        {
            const AllocationFault fault(failing);
            try {
                step();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            if (!fault.Failed()) {
                EXPECT_FALSE(threw) << "bad_alloc without a failed allocation";
                return;
            }
        }
        onFailure(failing, threw);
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

TEST(MemoryShortage, LookupTablesAreBuiltOrNotEnoughMemoryIsThrown) {
    const std::vector<jet::Table> tables = ManyRowTables();
    WithEachAllocationFailing(
        [&] {
            const lookup::LookupTables built = InMemoryTables(tables);
            // Built whole, when built at all.
            ASSERT_EQ(built.AliasRows("P54A").size(), 1u);
            EXPECT_EQ(built.AliasRows("P54A").front()->number, "154");
            ASSERT_EQ(built.ExactRows("x54xyz").size(), 1u);
            ASSERT_NE(built.PastEntityOfPrefix("H54ABC", 0), nullptr);
            EXPECT_EQ(built.PastEntityOfPrefix("H54ABC", 0)->number, "254");
        },
        [](std::size_t failing, bool threw) { EXPECT_TRUE(threw) << "allocation " << failing; });
}

// The window and the batch command open the database through the core and
// show its message as it is.
TEST(MemoryShortage, OpeningTheLookupSaysThatMemoryRanOut) {
    const TempDir folder;
    WriteLookup(folder, {AliasTable(SomeAliases()), CountryTable(SomeCountries())});
    RecordingObserver observer;
    ConverterCore core(folder.path().string(), observer);
    const std::string expected = "not enough memory to open the lookup database " + folder.File("lookup.mdb");
    WithEachAllocationFailing(
        [&] {
            const lookup::LookupOpenResult opened = core.OpenLookup();
            if (opened.Available()) return;
            EXPECT_TRUE(Contains(opened.message, expected)) << opened.message;
            EXPECT_FALSE(Contains(opened.message, "damaged")) << opened.message;
        },
        [](std::size_t, bool) {});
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

    WithEachAllocationFailing([&] { ConvertText(log); },
                              [&](std::size_t failing, bool threw) {
                                  SCOPED_TRACE(failing);
                                  EXPECT_TRUE(threw);
                                  const std::string output = FileExists(choices.outputPath) ? Output() : "";
                                  const std::string problems = HasProblemFile() ? Problems() : "";
                                  EXPECT_TRUE(wholeOutput.starts_with(output)) << output;
                                  EXPECT_TRUE(output.empty() || output.ends_with("<EOH>\r\n") ||
                                              output.ends_with("<EOR>\r\n"))
                                      << output;
                                  EXPECT_TRUE(wholeProblems.starts_with(problems)) << problems;
                                  std::filesystem::remove(dir.File("KSTR.ERR"));
                              });
}

}  // namespace
}  // namespace kestrane::testing
