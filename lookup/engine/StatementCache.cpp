#include "StatementCache.h"

namespace kestrane::lookup {

bool StatementCache::Matches(const Shape& shape, std::string_view statement) {
    return shape.remembered && statement.size() > shape.head.size() + shape.tail.size() &&
           statement.starts_with(shape.head) && statement.ends_with(shape.tail);
}

const SelectStatement& StatementCache::Parse(std::string_view statement) {
    for (Shape& shape : shapes_) {
        if (!Matches(shape, statement)) continue;
        const std::string_view middle =
            statement.substr(shape.head.size(), statement.size() - shape.head.size() - shape.tail.size());
        if (std::optional<std::string> value = DecodeWholeLiteral(middle)) {
            shape.parsed.filter->value = std::move(*value);
            shape.parsed.filterLiteralEnd = shape.head.size() + middle.size();
            return shape.parsed;
        }
    }
    Shape& slot = shapes_[nextSlot_];
    slot.remembered = false;
    slot.parsed = ParseStatement(statement);
    if (!slot.parsed.filter) return slot.parsed;
    slot.head.assign(statement.substr(0, slot.parsed.filterLiteralBegin));
    slot.tail.assign(statement.substr(slot.parsed.filterLiteralEnd));
    slot.remembered = true;
    nextSlot_ = (nextSlot_ + 1) % kShapes;
    return slot.parsed;
}

}  // namespace kestrane::lookup
