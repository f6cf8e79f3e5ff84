#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "LoadedDatabase.h"
#include "QueryResult.h"
#include "Statement.h"

namespace kestrane::lookup {

// A parsed statement with its names resolved in one database.
struct PreparedStatement {
    const SelectStatement& statement;
    const QueryPlan& plan;
};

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
    // The parsed statement and what its names refer to in database, valid
    // until the next call. A cache serves one database only: a remembered
    // statement keeps the names it resolved there. Throws DatabaseError as
    // QueryPlan::Resolve does.
    PreparedStatement Prepare(std::string_view statement, const LoadedDatabase& database);

private:
    struct Shape {
        std::string head;  // text before the filter literal
        std::string tail;  // text after it
        SelectStatement parsed;
        std::optional<QueryPlan> plan;  // resolved on first use
        bool remembered = false;
    };
    // Enough for the resolver's alias and exact-call queries.
    static constexpr std::size_t kShapes = 4;

    static bool Matches(const Shape& shape, std::string_view statement);
    Shape& Find(std::string_view statement);

    std::array<Shape, kShapes> shapes_;
    std::size_t nextSlot_ = 0;  // the slot a new shape replaces, oldest first
    std::string literal_;       // decoding space, kept to reuse its memory
};

}  // namespace kestrane::lookup
