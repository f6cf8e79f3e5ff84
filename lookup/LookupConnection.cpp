#include "LookupConnection.h"

#include <exception>

namespace kestrane::lookup {
namespace {

constexpr const char* kConnectWithoutPassword = ";pwd=";
constexpr const char* kWholeAliasTable = "Select * from Alias";
constexpr const char* kWholeCountryTable = "Select * from C_List";
constexpr const char* kExactCallTable = "Exact";

}  // namespace

LookupConnection::LookupConnection(std::string startDir)
    : databasePath_(std::move(startDir) + "/lookup.mdb"), fileLocks_(std::make_shared<FileLockRegistry>()) {}

LookupOpenResult LookupConnection::OpenLookup() {
    LookupOpenResult result{LookupStatus::Available, {}};
    dbEngine_ = DbEngine::Create(fileLocks_);
    try {
        db_ = dbEngine_.OpenDatabase(databasePath_, LockMode::Exclusive, Access::ReadWrite, kConnectWithoutPassword);
    } catch (const std::exception& error) {
        // Only this step is guarded: the caller shows the reason and ends.
        return {LookupStatus::OpenFailed, error.what()};
    }
    try {
        hasExactCalls_ = db_.HasTable(kExactCallTable);
        aliasSet_ = db_.OpenRecordSet(kWholeAliasTable);
        if (aliasSet_.RecordCount() < 1) result.status = LookupStatus::TableEmpty;
        // The country table is opened whatever the alias table held.
        countrySet_ = db_.OpenRecordSet(kWholeCountryTable);
        if (countrySet_.RecordCount() < 1) result.status = LookupStatus::TableEmpty;
    } catch (const std::exception& error) {
        // A database without one of the two tables is as unusable as one
        // that does not open: the same report, and nothing stays open.
        CloseLookup();
        return {LookupStatus::OpenFailed, "The database file " + databasePath_ + " cannot serve as a lookup "
                                                                                 "database: " + error.what()};
    }
    return result;
}

void LookupConnection::CloseLookup() {
    if (!db_.IsEmpty()) db_.Close();
    db_ = Database();
    dbEngine_ = DbEngine();
    countrySet_ = Recordset();
    aliasSet_ = Recordset();
    hasExactCalls_ = false;
}

}  // namespace kestrane::lookup
