#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace kestrane::lookup {

struct RecordsetState;

// One named field of a result. A reference: copies share the result, and
// value() reads the row that is current at the moment it is called. A
// default-constructed Field is empty and every operation on it fails.
class Field {
public:
    Field() = default;

    // The field's value in the current row: single-byte text (numbers as
    // decimal text), or nullopt for NULL. Throws DatabaseError when the
    // reference is empty, the result has no current row or its database
    // has been closed.
    std::optional<std::string> value() const;

    const std::string& Name() const;
    bool IsEmpty() const { return !recordset_; }

private:
    friend class Recordset;
    Field(std::shared_ptr<RecordsetState> recordset, std::size_t column, std::string name)
        : recordset_(std::move(recordset)), column_(column), name_(std::move(name)) {}

    std::shared_ptr<RecordsetState> recordset_;
    std::size_t column_ = 0;
    std::string name_;
};

}  // namespace kestrane::lookup
