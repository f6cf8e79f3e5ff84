// Lookup database: how long opening lookup.mdb takes, and how fast calls
// are resolved. Give a real lookup database (for example one built
// by "kestrane2adif-cli make-lookup") in KESTRANE_LOOKUP_MDB; without it, a
// written stand-in of 20,000 Alias rows and 400 C_List rows is measured.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "JetWriter.h"
#include "DxccResolver.h"
#include "LookupConnection.h"

namespace {

using namespace kestrane;
using namespace kestrane::lookup;

// "C" + std::to_string(i), spelled so that GCC 12 raises no false
// -Wrestrict warning at -O3.
std::string Numbered(const char* prefix, int number, const char* suffix = "") {
    std::string text = prefix;
    text += std::to_string(number);
    text += suffix;
    return text;
}

// A folder holding lookup.mdb for the whole run.
class BenchLookup {
public:
    BenchLookup() {
        if (const char* given = std::getenv("KESTRANE_LOOKUP_MDB")) {
            folder_ = std::filesystem::temp_directory_path() / "kestrane-lookup-bench-given";
            std::filesystem::create_directories(folder_);
            std::filesystem::copy_file(given, folder_ / "lookup.mdb",
                                       std::filesystem::copy_options::overwrite_existing);
        } else {
            folder_ = std::filesystem::temp_directory_path() / "kestrane-lookup-bench";
            std::filesystem::create_directories(folder_);
            WriteStandIn((folder_ / "lookup.mdb").string());
        }
    }

    std::string Folder() const { return folder_.string(); }

private:
    static void WriteStandIn(const std::string& path) {
        jet::Table alias{"Alias", {{"pfx", jet::ColumnType::Text}, {"cid", jet::ColumnType::Text}}, {}};
        jet::Table countries{"C_List",
                             {{"CID", jet::ColumnType::Text}, {"ADIF", jet::ColumnType::LongInteger},
                              {"Name", jet::ColumnType::Text}},
                             {}};
        for (int i = 0; i < 400; ++i)
            countries.rows.push_back({Numbered("C", i), std::int32_t{i}, Numbered("Country ", i)});
        for (int i = 0; i < 20000; ++i)
            alias.rows.push_back({Numbered("P", i), Numbered("C", i % 400)});
        jet::WriteJet4Database(path, {alias, countries});
    }

    std::filesystem::path folder_;
};

const BenchLookup& Lookup() {
    static const BenchLookup lookup;
    return lookup;
}

void OpenLookupDatabase(benchmark::State& state) {
    const std::string folder = Lookup().Folder();
    for (auto _ : state) {
        LookupConnection connection(folder);
        if (!connection.OpenLookup().Available()) throw std::runtime_error("the bench lookup is not available");
        benchmark::DoNotOptimize(connection.Tables().AliasRowCount());
        connection.CloseLookup();
    }
}
BENCHMARK(OpenLookupDatabase)->Unit(benchmark::kMillisecond);

// A mix of calls: calls of the real world for a real lookup database,
// calls of the stand-in's "P" prefixes for it, and portable calls.
std::vector<std::string> SomeCalls() {
    std::vector<std::string> calls = {"DL1ABC", "K1ABC",  "JA1XYZ", "VK2ABC",  "G4ABC",   "F5XYZ", "PY2ABC",
                                      "ZS6ABC", "KH6XX",  "VP2EAA", "EA8AB",   "OH0X",    "UA9ABC", "W1AW",
                                      "9A1A",   "4X4XX",  "ZL1AB",  "LU1ABC",  "HB9ABC",  "I2XYZ", "DL/K1ABC",
                                      "K1ABC/P", "G4ABC/MM", "EA8/G4ABC/P"};
    for (int i = 0; i < 20; ++i) calls.push_back(Numbered("P", i * 997 % 20000, "XYZ"));
    return calls;
}

void MillionCallsResolved(benchmark::State& state) {
    LookupConnection connection(Lookup().Folder());
    if (!connection.OpenLookup().Available()) throw std::runtime_error("the bench lookup is not available");
    const std::vector<std::string> calls = SomeCalls();
    constexpr int kCalls = 1000000;
    for (auto _ : state) {
        std::size_t resolved = 0;
        for (int i = 0; i < kCalls; ++i) {
            const DxccAnswer answer = ResolveDxcc(connection.Tables(), calls[static_cast<std::size_t>(i) % calls.size()]);
            resolved += answer.number.size();
        }
        benchmark::DoNotOptimize(resolved);
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}
BENCHMARK(MillionCallsResolved)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
