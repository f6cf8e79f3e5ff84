/*
 * Looks for a stored statement that differs from the new one only in its literal, and on a miss
 * parses the text into the next slot. Prepare then adds a plan to the slot if it has none. Calls
 * change the slots and the decoding buffer without a lock, so threads must not share a cache
 * unguarded.
 */
#include "StatementCache.h"

namespace kestrane::lookup {

bool StatementCache::Matches(const Shape& shape, std::string_view statement) {
    // The size test keeps head and tail from overlapping, which would make the middle's length in
    // Find wrap around.
    return shape.remembered && statement.size() > shape.head.size() + shape.tail.size() &&
           statement.starts_with(shape.head) && statement.ends_with(shape.tail);
}

const SelectStatement& StatementCache::Parse(std::string_view statement) { return Find(statement).parsed; }

PreparedStatement StatementCache::Prepare(std::string_view statement, const LoadedDatabase& database) {
    Shape& shape = Find(statement);
    // A plan outlives a change of literal because it depends on names, not on the filter's value.
    if (!shape.plan) shape.plan = QueryPlan::Resolve(database, shape.parsed);
    return PreparedStatement{shape.parsed, *shape.plan};
}

StatementCache::Shape& StatementCache::Find(std::string_view statement) {
    for (Shape& shape : shapes_) {
        if (!Matches(shape, statement)) continue;
        const std::string_view middle =
            statement.substr(shape.head.size(), statement.size() - shape.head.size() - shape.tail.size());
        if (DecodeWholeLiteral(middle, literal_)) {
            // Swapped, not moved: both strings keep their memory for the next probe.
            shape.parsed.filter->value.swap(literal_);
            shape.parsed.filterLiteralEnd = shape.head.size() + middle.size();
            return shape;
        }
    }
    Shape& slot = shapes_[nextSlot_];
    // Cleared before parsing, so a statement that throws leaves no slot that could match.
    slot.remembered = false;
    slot.plan.reset();
    slot.parsed = ParseStatement(statement);
    // Without a filter nextSlot_ stays put, and the next miss reuses this slot.
    if (!slot.parsed.filter) return slot;
    slot.head.assign(statement.substr(0, slot.parsed.filterLiteralBegin));
    slot.tail.assign(statement.substr(slot.parsed.filterLiteralEnd));
    slot.remembered = true;
    nextSlot_ = (nextSlot_ + 1) % kShapes;
    return slot;
}

}  // namespace kestrane::lookup
