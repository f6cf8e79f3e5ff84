#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Field.h"

namespace kestrane::lookup {

struct RecordsetState;

// The result of a query: every row that the statement selects, in its
// order, the first row current. A reference: copies share the result and
// its current row, which is why the operations are const. A
// default-constructed Recordset is empty and every operation on it throws
// DatabaseError, as does every operation after its database was closed.
class Recordset {
public:
    Recordset() = default;

    // The number of rows of the result, all of them, whether or not
    // MoveLast has been called.
    std::int64_t RecordCount() const;
    // Make the last or the first row current; an empty result has neither
    // and throws.
    void MoveLast() const;
    void MoveFirst() const;
    // Makes the row after the current one current; false, and the current
    // row stays, when the current row is the last.
    bool MoveNext() const;
    // The named field (letter case ignored); throws when there is none.
    Field Fields(std::string_view name) const;
    // Makes the first row that meets the criterion `field = "text"` current;
    // when no row does, NoMatch becomes true and the current row stays.
    // Text equality ignores the case of ASCII letters.
    void FindFirst(std::string_view criterion) const;
    // True when the last FindFirst found no row; false before any.
    bool NoMatch() const;

    bool IsEmpty() const { return !state_; }

private:
    friend class Database;
    explicit Recordset(std::shared_ptr<RecordsetState> state) : state_(std::move(state)) {}
    RecordsetState& Checked(std::string_view operation) const;

    std::shared_ptr<RecordsetState> state_;
};

}  // namespace kestrane::lookup
