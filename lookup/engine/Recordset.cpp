/*
 * Moves a current-row position over a query result that copies of a Recordset share. Each
 * operation first passes through Checked, which refuses an empty reference or a closed database,
 * and then reads or changes the shared state.
 */
#include "Recordset.h"

#include "HandleState.h"
#include "Statement.h"

namespace kestrane::lookup {

RecordsetState& Recordset::Checked(std::string_view operation) const {
    // This test must come first, since the next line dereferences state_.
    if (!state_) ThrowEmptyReference(operation, "result");
    ThrowIfClosed(*state_->database, operation);
    return *state_;
}

std::int64_t Recordset::RecordCount() const {
    return static_cast<std::int64_t>(Checked("RecordCount").result.Count());
}

void Recordset::MoveLast() const {
    RecordsetState& state = Checked("MoveLast");
    if (state.result.Count() == 0) throw DatabaseError("MoveLast was called on a result without rows.");
    state.current = state.result.Count() - 1;
}

void Recordset::MoveFirst() const {
    RecordsetState& state = Checked("MoveFirst");
    if (state.result.Count() == 0) throw DatabaseError("MoveFirst was called on a result without rows.");
    state.current = 0;
}

bool Recordset::MoveNext() const {
    RecordsetState& state = Checked("MoveNext");
    // Adding one on the left also covers an empty result, where Count() - 1 would wrap around to a
    // huge value.
    if (state.current + 1 >= state.result.Count()) return false;
    ++state.current;
    return true;
}

Field Recordset::Fields(std::string_view name) const {
    RecordsetState& state = Checked("Fields");
    const std::size_t column = state.result.Table().ColumnNamed(name);
    // The field gets the table's own spelling of the name, not the caller's.
    return Field(state_, column, state.result.Table().Data().columns[column].name);
}

void Recordset::FindFirst(std::string_view criterion) const {
    RecordsetState& state = Checked("FindFirst");
    // A malformed criterion or an unknown field throws here, before noMatch or the current row is
    // touched.
    const std::optional<std::size_t> found = state.result.FindFirst(ParseCriterion(criterion));
    state.noMatch = !found;
    if (found) state.current = *found;
}

bool Recordset::NoMatch() const { return Checked("NoMatch").noMatch; }

}  // namespace kestrane::lookup
