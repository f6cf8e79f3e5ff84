#include "LookupConnection.h"

#include <exception>
#include <new>

#include "DataFolderFiles.h"
#include "IsolatedTableLoad.h"

namespace kestrane::lookup {

LookupConnection::LookupConnection(std::string startDir)
    : databasePath_(std::move(startDir) + "/" + std::string(datafolder::kLookupDatabase)) {}

LookupOpenResult LookupConnection::OpenLookup() {
    try {
        return OpenOrThrowShortOfMemory();
    } catch (const std::bad_alloc&) {
        // Said as such, in this program or in the reader process alike
        // (LoadTablesIsolated): the text of std::bad_alloc tells a user
        // nothing, and a file called damaged would be deleted though good.
        // What the failed open held is given back by now, so that this
        // message finds the little memory it needs; what was open before
        // stays, as after any failed open.
        return {LookupStatus::OpenFailed, "There is not enough memory to open the lookup database " + databasePath_ + "."};
    }
}

LookupOpenResult LookupConnection::OpenOrThrowShortOfMemory() {
    std::shared_ptr<const FileLock> lock;
    LoadedTables loaded;
    try {
        // The lock comes first and stays while the tables are in use.
        lock = LockFile(databasePath_, lock_);
        loaded = LoadTablesIsolated(lock->Get(), databasePath_);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // Only this step is guarded: the caller shows the reason and ends.
        return {LookupStatus::OpenFailed, error.what()};
    }
    try {
        tables_ = LookupTables::FromLoaded(loaded.tables);
        lock_ = std::move(lock);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        // A database of another shape is as unusable as one that does not
        // open: the same report, and nothing stays open.
        CloseLookup();
        return {LookupStatus::OpenFailed, "The database file " + databasePath_ +
                                              " cannot serve as a lookup database: " + error.what()};
    }
    const bool empty = tables_->AliasRowCount() == 0 || tables_->CountryRowCount() == 0;
    return {empty ? LookupStatus::TableEmpty : LookupStatus::Available, {}};
}

void LookupConnection::CloseLookup() {
    tables_.reset();
    lock_.reset();
}

}  // namespace kestrane::lookup
