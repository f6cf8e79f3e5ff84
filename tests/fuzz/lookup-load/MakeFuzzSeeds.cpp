// Writes small lookup databases with the Jet 4 writer into a folder, as the
// starting corpus of the open-path fuzzers.
#include <cstdint>
#include <iostream>
#include <string>

#include "JetWriter.h"

int main(int argc, char** argv) {
    using namespace kestrane::jet;
    if (argc != 2) {
        std::cerr << "usage: lookup_fuzz_seeds FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    // The rows hold a plain pair, a pfx whose letter case differs from its cid, and a null beside
    // an empty text, which are different cell values.
    const Table alias{"Alias",
                      {{"pfx", ColumnType::Text}, {"cid", ColumnType::Text}},
                      {{std::string("K"), std::string("K")}, {std::string("dl"), std::string("DL")},
                       {std::monostate{}, std::string("")}}};
    // Both cids of the alias rows occur here, and ADIF is once a number and once null.
    const Table countries{"C_List",
                          {{"CID", ColumnType::Text}, {"ADIF", ColumnType::LongInteger}},
                          {{std::string("K"), std::int32_t{291}}, {std::string("DL"), std::monostate{}}}};
    // Lacks the ADIF column as well as rows, so this seed differs in shape, not just in size.
    const Table empty{"C_List", {{"CID", ColumnType::Text}}, {}};
    WriteJet4Database(folder + "/lookup.mdb", {alias, countries});
    WriteJet4Database(folder + "/empty-countries.mdb", {alias, empty});
    // A database with no table of its own.
    WriteJet4Database(folder + "/no-tables.mdb", {});
    return 0;
}
