#pragma once

#include "Database.h"
#include "DatabaseError.h"

namespace kestrane::lookup {

// Runs the queries of the lookup on whatever tables a fuzz input produced;
// every error must be a DatabaseError.
inline void RunLookupQueries(const Database& db) {
    try {
        const Recordset aliases = db.OpenRecordSet("Select * from Alias");
        if (aliases.RecordCount() > 0) {
            aliases.MoveLast();
            aliases.MoveFirst();
            const std::optional<std::string> pfx = aliases.Fields("pfx").value();
            const Recordset same = db.OpenRecordSet("Select * from Alias where pfx = \"" + pfx.value_or("") +
                                                    "\" order by cid, pfx");
            (void)same.RecordCount();
        }
        const Recordset countries = db.OpenRecordSet("Select * from C_List");
        countries.FindFirst("CID = \"K\"");
        if (!countries.NoMatch()) (void)countries.Fields("ADIF").value();
    } catch (const DatabaseError&) {
        // missing tables or fields, or a pfx that is no valid literal
    }
}

}  // namespace kestrane::lookup
