#pragma once

#include "Statement.h"

#include <string>
#include <string_view>

namespace kestrane::lookup {

// Parses statements, remembering the last one that had a filter split around
// its literal. The resolver sends the same query again and again with only
// the quoted probe changed: such a statement is recognised by its unchanged
// text before and after the literal, and only the literal is read anew. The
// middle must then be exactly one well-formed literal, so nothing in it can
// change what the statement does; anything else is parsed in full.
class StatementCache {
public:
    // The parsed statement, valid until the next call.
    const SelectStatement& Parse(std::string_view statement);

private:
    bool MatchesRemembered(std::string_view statement) const;

    std::string head_;  // text before the filter literal
    std::string tail_;  // text after it
    SelectStatement parsed_;
    bool remembered_ = false;
};

}  // namespace kestrane::lookup
