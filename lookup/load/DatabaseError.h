#pragma once

#include <stdexcept>

namespace kestrane::lookup {

// Every failure to open the lookup database: a file that is missing, not a
// file, or locked by another program (LockFile), that cannot be read or is
// damaged (LoadTablesIsolated, the reader's answer included), or whose
// tables lack a table or column that the lookup needs (LookupTables). The
// message is written for the user.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestrane::lookup
