// Runs libmdb on the input in this process, as the table reader process
// does, then decodes its answer and queries the tables. Finds the damaged
// files on which libmdb itself fails: those are what the reader process
// exists for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzLookupTables.h"
#include "JetTableReader.h"
#include "TableStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::lookup;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string encoded = ReadJetTables(bytes, std::size_t{64} << 20);
    try {
        QueryLookupTables(DecodeTableAnswer(encoded));
    } catch (const DatabaseError& error) {
        // The reader's reason why the file cannot be read is fine; an answer
        // of its own making that does not decode is a fault.
        if (std::string_view(error.what()) == "the answer of the table reader is malformed") std::abort();
    }
    return 0;
}
