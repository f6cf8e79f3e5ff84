#pragma once

#include <stdexcept>

namespace kestrane::lookup {

// Every failure of the engine layer: a file that cannot be opened or read, a
// statement or criterion it does not understand, an operation on an empty
// reference or on a closed database. The message is written for the user.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestrane::lookup
