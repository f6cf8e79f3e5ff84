// Throughput of both readers against the write floor: the same output
// written by a bare loop of one write() per record. Prints records per
// second for each and their ratio.
//
//   conversion_bench [RECORDS]     (default 1,000,000)

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Conversion.h"
#include "WriteFloor.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 5;

class FixedAnswer : public kestrane::CountryResolver {
public:
    kestrane::DxccLookup LookupDxcc(const std::string&) override { return {"291", ""}; }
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

void Report(const char* name, int records, const std::string& source, const std::string& output,
            kestrane::Conversion& conversion, kestrane::RunChoices choices) {
    choices.sourcePath = source;
    choices.outputPath = output;
    conversion.Start(choices);
    const std::vector<std::string> written = kestrane::bench::SplitRecords(output);
    // Alternate the two so that both meet the same disk and cache weather.
    double converted = 1e30;
    double floor = 1e30;
    for (int i = 0; i < kRepeats; ++i) {
        converted = std::min(converted, Seconds([&] { conversion.Start(choices); }));
        floor = std::min(floor, kestrane::bench::WriteFloorSeconds(output + ".floor", written));
    }
    std::printf("%-5s %9d records  convert %10.0f rec/s (%.3f s)  floor %10.0f rec/s (%.3f s)  ratio %.2f\n",
                name, records, records / converted, converted, written.size() / floor, floor, converted / floor);
}

}  // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "kestrane-bench";
    std::filesystem::create_directories(work);

    FixedAnswer resolver;
    SilentObserver observer;
    kestrane::Conversion conversion(work.string(), resolver, observer, "bench@example.org");
    kestrane::RunChoices choices;
    choices.operatorCall = "N0CALL";
    choices.dateOrder = kestrane::DateOrder::MMDDYY;
    choices.layout = kestrane::Layout::Ver306;

    const std::string text = (work / "bench.txt").string();
    const std::string fixed = (work / "bench.dat").string();
    WriteTextLog(text, records);
    WriteFixedLog(fixed, records);
    Report(".TXT", records, text, (work / "bench-txt.adi").string(), conversion, choices);
    Report(".DAT", records, fixed, (work / "bench-dat.adi").string(), conversion, choices);
    std::filesystem::remove_all(work);
    return 0;
}
