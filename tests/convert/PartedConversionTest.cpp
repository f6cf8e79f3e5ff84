#include <csignal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "PartedConversion.h"
#include "StopRequest.h"

namespace kestrane::testing {
namespace {

using ::testing::HasSubstr;

// ---- The parts themselves: whatever thread converts a part, the target
// sees what a run on one thread gives it, errors included.

// Keeps what reaches it, in order; fails at a given record when asked.
class RecordingTarget : public RecordTarget {
public:
    ByteBuffer& StartRecord() override {
        record_.Truncate(0);
        return record_;
    }
    std::size_t RecordStart() const override { return 0; }
    void EndRecord() override {
        if (failAtRecord && records == *failAtRecord) throw std::runtime_error("the target failed");
        ++records;
        seen.push_back(std::string(record_.View()));
    }
    void LogProblem(std::string_view text) override { seen.push_back("problem " + std::string(text)); }

    std::vector<std::string> seen;
    std::size_t records = 0;
    std::optional<std::size_t> failAtRecord;

private:
    ByteBuffer record_;
};

// Every unit a record, every seventh one a problem line before it; fails
// at a given unit when asked.
class NumberedUnitConverter : public UnitConverter {
public:
    explicit NumberedUnitConverter(std::optional<std::uint64_t> failAt) : failAt_(failAt) {}
    void Convert(RecordSink& sink, std::string_view unit, std::uint64_t number) override {
        if (number == failAt_) throw std::runtime_error("unit " + std::to_string(number) + " failed");
        if (number % 7 == 0) sink.LogProblem("at " + std::string(unit));
        ByteBuffer& record = sink.BeginRecord();
        record.Append(unit);
        sink.WriteRecord(record);
    }

private:
    std::optional<std::uint64_t> failAt_;
};

class SilentResolver : public CountryResolver {
public:
    DxccLookup LookupDxcc(const std::string&) override { return {"291", ""}; }
    void CloseLookup() override {}
    bool AnswersFromManyThreads() const override { return true; }
};

struct PartsCase {
    std::string name;
    std::optional<std::uint64_t> converterFailsAt;
    std::optional<std::size_t> targetFailsAtRecord;
    std::optional<std::uint64_t> sourceFailsAfter;
    std::size_t handedOver;  // records and problem lines
};

void PrintTo(const PartsCase& c, std::ostream* out) { *out << c.name; }

struct PartsRun {
    std::vector<std::string> seen;
    std::string error;
};

class PartsInOrder : public ::testing::TestWithParam<PartsCase> {
protected:
    // 20,000 units of some 40 bytes: many parts, so that both threads get
    // some and the four places for parts are reused.
    static constexpr std::uint64_t kUnits = 20000;

    PartsRun Run(bool twoThreads) {
        const PartsCase& c = GetParam();
        WriteBytes(dir.File("source.txt"), "a regular file");
        const SystemFile source = SystemFile::OpenForReading(dir.File("source.txt"), SystemFile::ReadLock::None);
        RecordingTarget target;
        target.failAtRecord = c.targetFailsAtRecord;
        RunChoices choices;
        choices.operatorCall = "N0CALL";
        RecordSink sink(choices, resolver, nullptr, target, twoThreads);
        PartsRun run;
        try {
            PartedConversion conversion(
                sink, source, [&] { return std::make_unique<NumberedUnitConverter>(c.converterFailsAt); });
            conversion.Run([&] {
                for (std::uint64_t number = 1; number <= kUnits; ++number) {
                    if (number - 1 == c.sourceFailsAfter) throw std::runtime_error("the source failed");
                    conversion.Add("unit " + std::to_string(number) + " of the numbered source", number);
                }
            });
        } catch (const std::runtime_error& error) {
            run.error = error.what();
        }
        run.seen = std::move(target.seen);
        return run;
    }

    TempDir dir;
    SilentResolver resolver;
};

TEST_P(PartsInOrder, TwoThreadsHandOverWhatOneThreadWould) {
    const PartsRun one = Run(false);
    const PartsRun two = Run(true);
    EXPECT_EQ(two.error, one.error);
    ASSERT_EQ(two.seen.size(), one.seen.size());
    for (std::size_t i = 0; i < one.seen.size(); ++i) ASSERT_EQ(two.seen[i], one.seen[i]) << "entry " << i;
    // A record for every unit before the end, and a problem line for every
    // seventh.
    EXPECT_EQ(one.seen.size(), GetParam().handedOver);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartsInOrder,
    ::testing::Values(PartsCase{"Whole", std::nullopt, std::nullopt, std::nullopt, 20000 + 2857},
                      PartsCase{"ConverterFailsLate", 15001, std::nullopt, std::nullopt, 15000 + 2142},
                      PartsCase{"ConverterFailsInTheFirstPart", 3, std::nullopt, std::nullopt, 2},
                      PartsCase{"TargetFails", std::nullopt, 9000, std::nullopt, 9000 + 1285},
                      PartsCase{"SourceFailsMidway", std::nullopt, std::nullopt, 12345, 12345 + 1763},
                      PartsCase{"SourceFailsAfterTheTargetDid", std::nullopt, 2000, 12345, 2000 + 285}),
    [](const auto& info) { return info.param.name; });

// ---- Whole runs of the batch command's kind: with a resolver that answers
// from many threads, a big log is converted in parts, and every file, count
// and message is what the same run on one thread leaves.

// Calls that start with Q are unknown; the call BOOM fails the lookup.
class RuleResolver : public CountryResolver {
public:
    explicit RuleResolver(bool manyThreads) : manyThreads_(manyThreads) {}
    DxccLookup LookupDxcc(const std::string& call) override {
        if (call == "BOOM") throw ConversionError("the lookup failed for BOOM");
        if (call.starts_with('Q')) return {"", "Could not find country for " + call};
        return {std::to_string(100 + call.size()), ""};
    }
    void CloseLookup() override {}
    bool AnswersFromManyThreads() const override { return manyThreads_; }

private:
    bool manyThreads_;
};

std::string BigTextLog(int lines, int boomAt) {
    std::string log;
    for (int i = 0; i < lines; ++i) {
        std::string call = "K" + std::to_string(i);
        if (i % 97 == 0) call = "Q" + call;
        if (i == boomAt) call = "BOOM";
        log += i % 211 == 5 ? "not a contact at all\r\n"
                            : "06/15/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,\"Spring Field\",,,,L,N,5,Texas,K\r\n";
    }
    return log;
}

std::string BigFixedLog(int records) {
    std::string log(261, ' ');
    for (int i = 0; i < records; ++i) {
        std::string record(256, ' ');
        record.replace(0, 11, i % 101 == 3 ? "xx0615 1432" : "070615 1432");
        std::string call = (i % 89 == 0 ? "QZ" : "DL") + std::to_string(i);
        call.resize(11, ' ');
        record.replace(12, 11, call);
        log += record;
    }
    return log;
}

// Asks the run to stop once it has written a given number of records.
class StoppingObserver : public RecordingObserver {
public:
    void RecordWritten(std::int32_t count) override {
        RecordingObserver::RecordWritten(count);
        if (count == stopAt) NoteStopRequest(SIGTERM);
    }
    std::int32_t stopAt = -1;
};

struct RunCase {
    std::string name;
    std::string source;  // file name; .txt or .dat
    int boomAt;          // the line whose call fails the lookup; -1 for none
    rlim_t fileSizeLimit;
    std::int32_t stopAt;
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

struct RunResult {
    std::string output;
    std::string problems;
    std::vector<std::int32_t> counts;
    std::string ending;
};

class WholeRunInParts : public ::testing::TestWithParam<RunCase> {
protected:
    RunResult Run(bool manyThreads) {
        const RunCase& c = GetParam();
        const TempDir dir;
        RuleResolver resolver(manyThreads);
        StoppingObserver observer;
        observer.stopAt = c.stopAt;
        Conversion conversion(dir.path().string(), resolver, observer, kSupport, WriteMode::Buffered);
        RunChoices choices{dir.File(c.source), dir.File("out.adi"), "N0CALL", DateOrder::MMDDYY, Layout::Ver306};
        WriteBytes(choices.sourcePath, c.source.ends_with(".txt") ? BigTextLog(6000, c.boomAt) : BigFixedLog(3000));
        RunResult result;
        try {
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit) limit.emplace(c.fileSizeLimit);
            const RunSummary summary = conversion.Start(choices);
            result.ending = std::to_string(summary.recordsWritten) + " written, " + std::to_string(summary.problems) +
                            " problems";
        } catch (const RunInterrupted& stop) {
            result.ending = "stopped by signal " + std::to_string(stop.Signal());
        } catch (const ConversionError& error) {
            // Each run has a folder of its own.
            result.ending = error.what();
            const std::size_t folder = result.ending.find(dir.path().string());
            if (folder != std::string::npos) result.ending.replace(folder, dir.path().string().size(), "DIR");
        }
        ClearStopRequest();
        result.output = FileExists(choices.outputPath) ? ReadBytes(choices.outputPath) : "(no output)";
        result.problems = FileExists(dir.File("KSTR.ERR")) ? ReadBytes(dir.File("KSTR.ERR")) : "(no problems)";
        result.counts = std::move(observer.counts);
        return result;
    }
};

TEST_P(WholeRunInParts, LeavesWhatARunOnOneThreadLeaves) {
    const RunResult one = Run(false);
    const RunResult two = Run(true);
    EXPECT_EQ(two.ending, one.ending);
    EXPECT_EQ(two.output.size(), one.output.size());
    EXPECT_TRUE(two.output == one.output) << "the outputs differ";
    EXPECT_EQ(two.problems, one.problems);
    EXPECT_EQ(two.counts, one.counts);
    // The reference run got far enough to cover many parts.
    EXPECT_GT(one.counts.size(), 1000u) << one.ending;
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeRunInParts,
                         ::testing::Values(RunCase{"TextLog", "qso.txt", -1, 0, -1},
                                           RunCase{"FixedLog", "log.dat", -1, 0, -1},
                                           RunCase{"LookupFailsLate", "qso.txt", 5500, 0, -1},
                                           RunCase{"DiskFillsUp", "qso.txt", -1, 400000, -1},
                                           RunCase{"StopRequested", "qso.txt", -1, 0, 4000}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::testing
