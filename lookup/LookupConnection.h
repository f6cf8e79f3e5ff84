#pragma once

#include <memory>
#include <string>

#include "DbEngine.h"
#include "FileLock.h"

namespace kestrane::lookup {

enum class LookupStatus {
    Available,   // the database opened and both tables hold rows
    TableEmpty,  // the database opened, but Alias or C_List has no rows
    OpenFailed,  // the database could not be opened; see the message
};

struct LookupOpenResult {
    LookupStatus status = LookupStatus::OpenFailed;
    std::string message;  // the engine's reason when status is OpenFailed

    bool Available() const { return status == LookupStatus::Available; }
};

// The connection to the lookup database lookup.mdb in the start-up folder,
// held as four references: the engine, the database, the current result on
// table Alias and the whole table C_List. All four are empty until
// OpenLookup and again after CloseLookup.
class LookupConnection {
public:
    explicit LookupConnection(std::string startDir);

    // Opens StartDir/lookup.mdb for exclusive use with an empty password and
    // opens the whole of Alias and of C_List. A failure to open the
    // database is reported in the result, not thrown, and leaves the
    // database and the two results as they were; the caller tells the user
    // and decides what happens next. A table that cannot be opened (one is
    // missing, say) is reported the same way, after the connection has been
    // closed again. Opening again while open replaces all four references;
    // the database it replaces is not closed.
    LookupOpenResult OpenLookup();

    // Closes the database if one is open and clears the four references.
    // Harmless when nothing is open.
    void CloseLookup();

    // The references, for the call sign resolver: it runs its alias queries
    // on Db, stores each result with SetAliasSet, and searches CountrySet.
    const DbEngine& Engine() const { return dbEngine_; }
    const Database& Db() const { return db_; }
    const Recordset& AliasSet() const { return aliasSet_; }
    const Recordset& CountrySet() const { return countrySet_; }
    // Whether the open database has table Exact (whole calls and their
    // country). Files made before that table existed lack it; the resolver
    // then works from Alias alone. False while nothing is open.
    bool HasExactCalls() const { return hasExactCalls_; }
    void SetAliasSet(Recordset aliasSet) { aliasSet_ = std::move(aliasSet); }

    const std::string& DatabasePath() const { return databasePath_; }

private:
    std::string databasePath_;
    // Shared by every engine this connection creates, so that opening the
    // same file again while the previous database is still referenced does
    // not collide with this program's own lock.
    std::shared_ptr<FileLockRegistry> fileLocks_;
    DbEngine dbEngine_;
    Database db_;
    Recordset aliasSet_;
    Recordset countrySet_;
    bool hasExactCalls_ = false;
};

}  // namespace kestrane::lookup
