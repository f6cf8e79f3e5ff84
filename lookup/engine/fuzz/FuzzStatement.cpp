// Statements and criteria of any text are parsed or rejected, never more;
// a quoted text always reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DatabaseError.h"
#include "Statement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrane::lookup;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        (void)ParseStatement(text);
    } catch (const DatabaseError&) {
    }
    try {
        (void)ParseCriterion(text);
    } catch (const DatabaseError&) {
    }
    const SelectStatement quoted = ParseStatement("Select * from Alias where pfx = " + QuoteLiteral(text) +
                                                  " order by cid, pfx");
    if (!quoted.filter || quoted.filter->value != text || quoted.orderBy.size() != 2) std::abort();
    return 0;
}
