// The answer of the table reader process is untrusted: any bytes at all
// must decode into tables or be rejected, and the tables must be queryable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzLookupTables.h"
#include "TableStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::lookup;
    try {
        QueryLookupTables(DecodeTableAnswer(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const DatabaseError&) {
        // a malformed answer, or a failure
    }
    return 0;
}
