#pragma once

#include "Statement.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane::lookup {

// Parses statements, remembering the last few that had a filter split
// around its literal. The resolver sends the same few queries (one per
// table it searches) again and again with only the quoted probe changed:
// such a statement is recognised by its unchanged text before and after the
// literal, and only the literal is read anew. The middle must then be
// exactly one well-formed literal, so nothing in it can change what the
// statement does; anything else is parsed in full.
class StatementCache {
public:
    // The parsed statement, valid until the next call.
    const SelectStatement& Parse(std::string_view statement);

private:
    struct Shape {
        std::string head;  // text before the filter literal
        std::string tail;  // text after it
        SelectStatement parsed;
        bool remembered = false;
    };
    // Enough for the resolver's alias and exact-call queries.
    static constexpr std::size_t kShapes = 4;

    static bool Matches(const Shape& shape, std::string_view statement);

    std::array<Shape, kShapes> shapes_;
    std::size_t nextSlot_ = 0;  // the slot a new shape replaces, oldest first
};

}  // namespace kestrane::lookup
