// Whole runs of both programs' kinds on big logs: the batch command's run,
// written through a buffer, leaves the very files, messages and progress
// counts that the window's run, which hands every record to the system at
// once, leaves; also when the lookup fails late or a signal stops the run.
// When the disk fills up, both leave the same output and message.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ConversionFixture.h"
#include "StopRequest.h"

namespace kestrane::testing {
namespace {

// Calls that start with Q are unknown; the call BOOM fails the lookup.
class RuleResolver : public CountryResolver {
public:
    DxccLookup LookupDxcc(std::string_view call, QsoMoment) override {
        if (call == "BOOM") throw ConversionError("the lookup failed for BOOM");
        if (call.starts_with('Q')) return {"", "Could not find country for " + std::string(call)};
        return {std::to_string(100 + call.size()), ""};
    }
    void CloseLookup() override {}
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

class BothWriteModes : public ::testing::TestWithParam<RunCase> {
protected:
    static RunResult Run(WriteMode mode) {
        const RunCase& c = GetParam();
        const TempDir dir;
        RuleResolver resolver;
        StoppingObserver observer;
        observer.stopAt = c.stopAt;
        Conversion conversion(dir.path().string(), resolver, observer, kSupport, mode);
        RunChoices choices{dir.File(c.source), dir.File("out.adi"), "N0CALL", DateOrder::MMDDYY, Layout::Ver306};
        choices.sourceKind = ClassifySource(c.source);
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

TEST_P(BothWriteModes, BufferedRunLeavesWhatARecordByRecordRunLeaves) {
    const RunResult byRecord = Run(WriteMode::RecordByRecord);
    const RunResult buffered = Run(WriteMode::Buffered);
    EXPECT_EQ(buffered.ending, byRecord.ending);
    EXPECT_EQ(buffered.output.size(), byRecord.output.size());
    EXPECT_TRUE(buffered.output == byRecord.output) << "the outputs differ";
    if (GetParam().fileSizeLimit == 0) {
        EXPECT_EQ(buffered.problems, byRecord.problems);
        EXPECT_EQ(buffered.counts, byRecord.counts);
    } else {
        // A full disk is found when the buffer is handed over: the buffered
        // run has converted, counted and reported further by then.
        EXPECT_TRUE(buffered.problems.starts_with(byRecord.problems));
        EXPECT_GT(buffered.problems.size(), byRecord.problems.size());
    }
    // The run got far enough to fill the buffer many times.
    EXPECT_GT(byRecord.counts.size(), 1000u) << byRecord.ending;
}

INSTANTIATE_TEST_SUITE_P(Cases, BothWriteModes,
                         ::testing::Values(RunCase{"TextLog", "qso.txt", -1, 0, -1},
                                           RunCase{"FixedLog", "log.dat", -1, 0, -1},
                                           RunCase{"LookupFailsLate", "qso.txt", 5500, 0, -1},
                                           RunCase{"DiskFillsUp", "qso.txt", -1, 400000, -1},
                                           RunCase{"StopRequested", "qso.txt", -1, 0, 4000}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrane::testing
