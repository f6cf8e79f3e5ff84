#include "StatementCache.h"

namespace kestrane::lookup {

bool StatementCache::MatchesRemembered(std::string_view statement) const {
    return remembered_ && statement.size() > head_.size() + tail_.size() && statement.starts_with(head_) &&
           statement.ends_with(tail_);
}

const SelectStatement& StatementCache::Parse(std::string_view statement) {
    if (MatchesRemembered(statement)) {
        const std::string_view middle =
            statement.substr(head_.size(), statement.size() - head_.size() - tail_.size());
        if (std::optional<std::string> value = DecodeWholeLiteral(middle)) {
            parsed_.filter->value = std::move(*value);
            parsed_.filterLiteralEnd = head_.size() + middle.size();
            return parsed_;
        }
    }
    remembered_ = false;
    parsed_ = ParseStatement(statement);
    if (parsed_.filter) {
        head_.assign(statement.substr(0, parsed_.filterLiteralBegin));
        tail_.assign(statement.substr(parsed_.filterLiteralEnd));
        remembered_ = true;
    }
    return parsed_;
}

}  // namespace kestrane::lookup
