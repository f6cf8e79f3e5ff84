// Throughput of both readers, with a resolver that answers at once, against
// two floors on the same files: the batch command's buffered writing
// against the physical floor (reading the source and writing as many bytes
// in 64 KiB blocks), and the window's one write per record against the
// write floor (the same records, one write() each). Prints records per
// second for each and their ratio, the median of the alternated runs.
//
//   conversion_bench [RECORDS [RUNS]]     (default 1,000,000 records, 3 runs)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Conversion.h"
#include "PhysicalFloor.h"
#include "WriteFloor.h"

namespace {

using Clock = std::chrono::steady_clock;

class FixedAnswer : public kestrane::CountryResolver {
public:
    kestrane::DxccLookup LookupDxcc(std::string_view, kestrane::QsoMoment) override { return {"291", ""}; }
    void CloseLookup() override {}
};

class SilentObserver : public kestrane::RunObserver {
public:
    void RecordWritten(std::int32_t) override {}
    bool AskToReviewProblems(const std::string&) override { return false; }
    void OpenProblemFile(const std::string&) override {}
};

std::string CallFor(int i) {
    static const char* const kPrefixes[] = {"K", "W", "DL", "G", "JA", "VK", "F", "EA", "I", "ON"};
    return std::string(kPrefixes[i % 10]) + std::to_string(i % 10) + static_cast<char>('A' + i % 26) +
           static_cast<char>('A' + (i / 26) % 26) + static_cast<char>('A' + (i / 676) % 26);
}

void WriteTextLog(const std::string& path, int records) {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < records; ++i) {
        out << "06/15/07,1432," << CallFor(i) << ",599,579,20M,14.025,CW,100,Joe,\"Spring Field\","
            << "\"Via bureau\",\"12 Main St\",\"Apt 3\",L,N,5,\"United States\",K\r\n";
    }
}

void WriteFixedLog(const std::string& path, int records) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(261, '\0');
    for (int i = 0; i < records; ++i) {
        std::string record(256, ' ');
        const std::string fields = "070615 1432 " + CallFor(i);
        std::copy(fields.begin(), fields.end(), record.begin());
        const std::string rest = "599 579 20M 14.025 CW  100  Joe Bloggs";
        std::copy(rest.begin(), rest.end(), record.begin() + 24);
        record[197] = 'Y';
        record[199] = 'N';
        out << record;
    }
}

double Seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Pair {
    double converted;
    double floor;
};

// Runs the conversion and its floor in turn, so that both meet the same
// disk and cache weather, and gives the median of each.
Pair Alternate(int runs, const std::function<void()>& convert, const std::function<double()>& floor) {
    std::vector<double> converted;
    std::vector<double> floors;
    for (int i = 0; i < runs; ++i) {
        converted.push_back(Seconds(convert));
        floors.push_back(floor());
    }
    return {Median(converted), Median(floors)};
}

void Print(const char* name, const char* writer, const char* floorName, int records, Pair times) {
    std::printf("%-5s %-7s %9d records  convert %10.0f rec/s (%.3f s)  %-14s %.3f s  ratio %.2f\n", name, writer,
                records, records / times.converted, times.converted, floorName, times.floor,
                times.converted / times.floor);
}

struct Bench {
    std::string startDir;
    int records;
    int runs;
};

void Report(const Bench& bench, const char* name, const std::string& source, const std::string& output,
            kestrane::RunChoices choices) {
    FixedAnswer resolver;
    SilentObserver observer;
    choices.sourcePath = source;
    choices.sourceKind = kestrane::ClassifySource(choices.sourcePath);
    choices.outputPath = output;
    const std::string floorOutput = output + ".floor";
    using kestrane::WriteMode;
    kestrane::Conversion batch(bench.startDir, resolver, observer, "bench@example.org", WriteMode::Buffered);
    kestrane::Conversion window(bench.startDir, resolver, observer, "bench@example.org", WriteMode::RecordByRecord);
    batch.Start(choices);
    const std::int64_t outputBytes = kestrane::bench::FileBytes(output);
    Print(name, "batch", "physical floor", bench.records,
          Alternate(
              bench.runs, [&] { batch.Start(choices); },
              [&] { return kestrane::bench::PhysicalFloorSeconds(source, outputBytes, floorOutput); }));
    const std::vector<std::string> written = kestrane::bench::SplitRecords(output);
    Print(name, "window", "write floor", bench.records,
          Alternate(
              bench.runs, [&] { window.Start(choices); },
              [&] { return kestrane::bench::WriteFloorSeconds(floorOutput, written); }));
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "kestrane-bench";
    std::filesystem::create_directories(work);
    const Bench bench{work.string(), records, runs};

    kestrane::RunChoices choices;
    choices.operatorCall = "N0CALL";
    choices.dateOrder = kestrane::DateOrder::MMDDYY;
    choices.layout = kestrane::Layout::Ver306;

    const std::string text = (work / "bench.txt").string();
    const std::string fixed = (work / "bench.dat").string();
    WriteTextLog(text, records);
    WriteFixedLog(fixed, records);
    Report(bench, ".TXT", text, (work / "bench-txt.adi").string(), choices);
    Report(bench, ".DAT", fixed, (work / "bench-dat.adi").string(), choices);
    std::filesystem::remove_all(work);
    return 0;
}
