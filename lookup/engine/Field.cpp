/*
 * Reads a cell on demand: the recordset's current position is translated to a table row, and the
 * value is taken from the loaded table at each call.
 */
#include "Field.h"

#include "HandleState.h"

namespace kestrane::lookup {

std::optional<std::string> Field::value() const {
    if (!recordset_) ThrowEmptyReference("value", "field");
    ThrowIfClosed(*recordset_->database, "value");
    const QueryResult& result = recordset_->result;
    // This must precede RowAt; it also covers an empty result, where both sides are 0.
    if (recordset_->current >= result.Count())
        throw DatabaseError("The value of field " + name_ + " was read while there is no current row.");
    return result.Table().Data().At(result.RowAt(recordset_->current), column_);
}

const std::string& Field::Name() const {
    if (!recordset_) ThrowEmptyReference("Name", "field");
    return name_;
}

}  // namespace kestrane::lookup
