// Lookup database: how long opening lookup.mdb takes, and how fast alias
// queries are answered. Give a real lookup database (for example one built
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
#include "LookupConnection.h"
#include "Statement.h"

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
        benchmark::DoNotOptimize(connection.AliasSet().RecordCount());
        connection.CloseLookup();
    }
}
BENCHMARK(OpenLookupDatabase)->Unit(benchmark::kMillisecond);

std::string AliasQuery(const std::string& probe) {
    return "Select * from Alias where pfx = " + QuoteLiteral(probe) + " order by cid, pfx";
}

// The probes of the prefix search for a mix of calls: each call, then each
// shorter leading part, until one has Alias rows. Calls of the real world
// for a real lookup database, calls of the stand-in's "P" prefixes for it.
std::vector<std::string> PrefixSearchProbes(const Database& db) {
    std::vector<std::string> calls = {"DL1ABC", "K1ABC",  "JA1XYZ", "VK2ABC", "G4ABC",  "F5XYZ", "PY2ABC",
                                      "ZS6ABC", "KH6XX",  "VP2EAA", "EA8AB",  "OH0X",   "UA9ABC", "W1AW",
                                      "9A1A",   "4X4XX",  "ZL1AB",  "LU1ABC", "HB9ABC", "I2XYZ"};
    for (int i = 0; i < 20; ++i) calls.push_back(Numbered("P", i * 997 % 20000, "XYZ"));
    std::vector<std::string> probes;
    for (const std::string& call : calls) {
        for (std::size_t length = call.size(); length > 0; --length) {
            probes.push_back(call.substr(0, length));
            if (db.OpenRecordSet(AliasQuery(probes.back())).RecordCount() > 0) break;
        }
    }
    return probes;
}

void MillionAliasQueries(benchmark::State& state) {
    LookupConnection connection(Lookup().Folder());
    if (!connection.OpenLookup().Available()) throw std::runtime_error("the bench lookup is not available");
    const Database db = connection.Db();
    const std::vector<std::string> probes = PrefixSearchProbes(db);
    constexpr int kQueries = 1000000;
    for (auto _ : state) {
        std::int64_t rows = 0;
        for (int i = 0; i < kQueries; ++i) {
            const Recordset result = db.OpenRecordSet(AliasQuery(probes[static_cast<std::size_t>(i) % probes.size()]));
            rows += result.RecordCount();
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kQueries);
}
BENCHMARK(MillionAliasQueries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
