#pragma once

#include <memory>
#include <optional>
#include <string>

#include "FileLock.h"
#include "LookupTables.h"

namespace kestrane::lookup {

enum class LookupStatus {
    Available,   // the database opened and both tables hold rows
    TableEmpty,  // the database opened, but Alias or C_List has no rows
    OpenFailed,  // the database could not be opened; see the message
};

struct LookupOpenResult {
    LookupStatus status = LookupStatus::OpenFailed;
    std::string message;  // the reason when status is OpenFailed

    bool Available() const { return status == LookupStatus::Available; }
};

// The connection to the lookup database lookup.mdb in the start-up folder:
// the lock on the file, held while the connection is open, and its tables,
// read once when it opened.
class LookupConnection {
public:
    explicit LookupConnection(std::string startDir);

    // Opens StartDir/lookup.mdb for exclusive use and reads its tables. A
    // failure to open or read the file is reported in the result, not
    // thrown, and leaves what was open as it was; the caller tells the user
    // and decides what happens next. A database that cannot serve as a
    // lookup database (a table or column missing) is reported the same way,
    // after the connection has been closed, and so is memory that ran out
    // in this program or in the reader process: "There is not enough memory
    // to open the lookup database" and the path. Opening again while open
    // replaces the tables; the database it replaces is not closed first, so
    // this program's own lock on the same file does not stand in the way.
    LookupOpenResult OpenLookup();

    // Releases the file and the tables. Harmless when nothing is open.
    void CloseLookup();

    bool IsOpen() const { return tables_.has_value(); }
    // The tables of the open database; only while IsOpen, and valid until
    // the connection is opened again or closed.
    const LookupTables& Tables() const { return *tables_; }

    const std::string& DatabasePath() const { return databasePath_; }

private:
    // OpenLookup, with memory that runs out thrown as std::bad_alloc.
    LookupOpenResult OpenOrThrowShortOfMemory();

    std::string databasePath_;
    // Handed to the next open, which keeps it when the file is the same.
    std::shared_ptr<const FileLock> lock_;
    std::optional<LookupTables> tables_;
};

}  // namespace kestrane::lookup
