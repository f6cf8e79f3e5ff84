/*
 * Runs select statements on in-memory tables and checks the recordsets and fields that come back.
 * A probe text is quoted by QuoteLiteral, placed in a statement and run by OpenRecordSet; the
 * result is then walked with the Move calls or FindFirst. A Field reads whichever row its
 * recordset is on, and both depend on the database staying open. Some tests compare two routes to
 * one answer: a repeated statement with a fresh database, and LongestKnownPrefix with one query
 * per length.
 */
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Database.h"
#include "DatabaseError.h"
#include "DbEngine.h"
#include "Statement.h"

namespace kestrane::lookup {
namespace {

TableData AliasTable() {
    TableData alias{"Alias", {{"pfx", ColumnKind::Text}, {"cid", ColumnKind::Text}}, {}};
    // Cells lie row after row in one flat list, two per row here, so these eighteen cells make
    // nine rows. A nullopt is a NULL, which differs from the empty text two lines further down.
    alias.cells = {
        Cell("K"),    Cell("K"),          //
        Cell("dl"),   Cell("DL"),         // stored in lower case
        Cell("VP2E"), Cell("VP2V"),       // two countries for one prefix,
        Cell("vp2e"), Cell("VP2E"),       // stored out of order
        std::nullopt, Cell("NULLPFX"),    //
        Cell(""),     Cell("EMPTYPFX"),   //
        Cell("\""),   Cell("QUOTE"),      //
        Cell("pfx"),  Cell("FIELDNAME"),  //
        Cell("KH6"),  std::nullopt,       //
    };
    return alias;
}

TableData CountryTable() {
    TableData countries{"C_List", {{"CID", ColumnKind::Text}, {"ADIF", ColumnKind::Number}}, {}};
    // DL and dl are the same key when case is ignored, with 230 stored before 999, so a search
    // shows which row it takes. X has a NULL number.
    countries.cells = {Cell("K"), Cell("291"), Cell("DL"), Cell("230"), Cell("dl"), Cell("999"),
                       Cell("KH6"), Cell("110"), Cell("VP2E"), Cell("12"), Cell("X"), std::nullopt};
    return countries;
}

class Query : public ::testing::Test {
protected:
    // The framework constructs a new fixture for each test, so a test may close this database
    // without affecting the others.
    Database db = Database::InMemory({AliasTable(), CountryTable()});

    Recordset AliasQuery(const std::string& probe) const {
        return db.OpenRecordSet("Select * from Alias where pfx = " + QuoteLiteral(probe) + " order by cid, pfx");
    }
};

TEST_F(Query, WholeTableCountsEveryRowBeforeMoveLast) {
    const Recordset aliases = db.OpenRecordSet("Select * from Alias");
    EXPECT_EQ(aliases.RecordCount(), 9);
    EXPECT_EQ(aliases.Fields("pfx").value(), "K");  // the first row is current
    aliases.MoveLast();
    EXPECT_EQ(aliases.RecordCount(), 9);
    // Without an order clause the rows keep their stored order, and KH6 was stored last.
    EXPECT_EQ(aliases.Fields("pfx").value(), "KH6");
}

TEST_F(Query, AliasQueryIgnoresLetterCaseAndOrdersByCidThenPfx) {
    // Matches the rows stored as VP2E and vp2e. Their cids are VP2V and VP2E, so sorting by cid
    // turns the stored order round.
    const Recordset ambiguous = AliasQuery("Vp2e");
    ASSERT_EQ(ambiguous.RecordCount(), 2);
    const Field cid = ambiguous.Fields("CID");  // field names ignore case too
    EXPECT_EQ(cid.value(), "VP2E");
    ambiguous.MoveLast();
    EXPECT_EQ(cid.value(), "VP2V");  // a field reads the row current when asked
    ambiguous.MoveFirst();
    EXPECT_EQ(cid.value(), "VP2E");
    EXPECT_TRUE(ambiguous.MoveNext());
    EXPECT_EQ(cid.value(), "VP2V");
    EXPECT_FALSE(ambiguous.MoveNext());  // the last row stays current
    EXPECT_EQ(cid.value(), "VP2V");

    EXPECT_EQ(AliasQuery("DL").Fields("cid").value(), "DL");
    EXPECT_EQ(db.OpenRecordSet("SELECT * FROM alias WHERE PFX = \"k\"").RecordCount(), 1);
}

TEST_F(Query, NullIsToldApartFromEmptyText) {
    const Recordset empty = AliasQuery("");
    ASSERT_EQ(empty.RecordCount(), 1);  // the NULL pfx equals nothing
    EXPECT_EQ(empty.Fields("cid").value(), "EMPTYPFX");
    EXPECT_EQ(empty.Fields("pfx").value(), "");
    // The row is found, but its cid is NULL, which is reported as nullopt and not as empty text.
    EXPECT_EQ(AliasQuery("KH6").Fields("cid").value(), std::nullopt);
}

TEST_F(Query, TextInsideTheLiteralIsOnlyEverCompared) {
    // The second text is the cid expected, or empty when the probe should match no row.
    const std::vector<std::pair<std::string, std::string>> probesAndCountries = {
        {"\"", "QUOTE"},
        {"pfx", "FIELDNAME"},
        {"\" or pfx = \"K", ""},
        {"K\" or 1=1 --", ""},
        {"; drop table Alias", ""},
        {"' or '1'='1", ""},
        {"--", ""},
    };
    for (const auto& [probe, country] : probesAndCountries) {
        SCOPED_TRACE(probe);
        const Recordset result = AliasQuery(probe);
        // The probes with quotes and operators in them must give no rows: had the condition after
        // "or" been carried out, rows would have come back.
        ASSERT_EQ(result.RecordCount(), country.empty() ? 0 : 1);
        if (!country.empty()) {
            EXPECT_EQ(result.Fields("cid").value(), country);
        }
    }
    // All nine rows are still there after the probes, including the one that spells out a drop
    // statement.
    EXPECT_EQ(db.OpenRecordSet("Select * from Alias").RecordCount(), 9);
}

TEST(QueryOrder, NumbersOrderByValueTextIgnoringCaseNullFirst) {
    TableData table{"T", {{"n", ColumnKind::Number}, {"t", ColumnKind::Text}}, {}};
    // Two cells per row: (12, b), (110, C), (9, a) and a row with NULL in both.
    table.cells = {Cell("12"), Cell("b"), Cell("110"), Cell("C"), Cell("9"), Cell("a"), std::nullopt, std::nullopt};
    const Database db = Database::InMemory({table});
    // Ordered by n the rows run NULL, 9, 12, 110; ordered by t they run NULL, a, b, C.
    const std::vector<std::tuple<std::string, std::string, Cell, Cell>> cases = {
        // order by, field read, first value, last value
        {"n", "n", std::nullopt, Cell("110")},   // as text "110" would come before "12" and "9"
        {"t", "t", std::nullopt, Cell("C")},     // as bytes "C" would come before "a"
    };
    for (const auto& [orderBy, field, first, last] : cases) {
        const Recordset result = db.OpenRecordSet("Select * from T order by " + orderBy);
        EXPECT_EQ(result.Fields(field).value(), first) << orderBy;
        result.MoveLast();
        EXPECT_EQ(result.Fields(field).value(), last) << orderBy;
    }
    const Recordset secondKey = db.OpenRecordSet("Select * from T where t = \"A\" order by t, n");
    ASSERT_EQ(secondKey.RecordCount(), 1);
    EXPECT_EQ(secondKey.Fields("n").value(), "9");
}

TEST_F(Query, FindFirstMovesToTheFirstMatchOrReportsNoMatch) {
    const Recordset countries = db.OpenRecordSet("Select * from C_List");
    // Before any search has been made NoMatch is false, so it cannot be read as proof that
    // something was found.
    EXPECT_FALSE(countries.NoMatch());
    countries.FindFirst("CID = \"Dl\"");
    EXPECT_FALSE(countries.NoMatch());
    EXPECT_EQ(countries.Fields("ADIF").value(), "230");  // "DL" comes before "dl"
    countries.FindFirst("CID = \"ZZ\"");
    EXPECT_TRUE(countries.NoMatch());
    // A failed search leaves the current row where it was, still on DL.
    EXPECT_EQ(countries.Fields("ADIF").value(), "230");
    countries.FindFirst("cid=\"KH6\"");
    EXPECT_FALSE(countries.NoMatch());
    EXPECT_EQ(countries.Fields("ADIF").value(), "110");

    // Sorted by number the rows run NULL, 12, 110, 230, 291, 999, so the search for dl meets DL
    // with 230 before dl with 999.
    const Recordset sorted = db.OpenRecordSet("Select * from C_List order by ADIF");
    sorted.FindFirst("CID = \"dl\"");
    EXPECT_EQ(sorted.Fields("ADIF").value(), "230");
    // A number column is also compared with a quoted value.
    sorted.FindFirst("ADIF = \"999\"");
    EXPECT_EQ(sorted.Fields("CID").value(), "dl");
}

TEST_F(Query, MistakesAreErrors) {
    // A query without matches is not an error in itself. MoveFirst and MoveLast then throw, while
    // MoveNext returns false and FindFirst reports no match.
    const Recordset empty = AliasQuery("NOWHERE");
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_THROW(empty.MoveLast(), DatabaseError);
    EXPECT_THROW(empty.MoveFirst(), DatabaseError);
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_THROW(empty.Fields("cid").value(), DatabaseError);  // no current row
    empty.FindFirst("cid = \"K\"");
    EXPECT_TRUE(empty.NoMatch());

    EXPECT_THROW(db.OpenRecordSet("Select * from Countries"), DatabaseError);
    EXPECT_THROW(db.OpenRecordSet("Select * from Alias where prefix = \"K\""), DatabaseError);
    EXPECT_THROW(db.OpenRecordSet("Select * from Alias order by country"), DatabaseError);
    EXPECT_THROW(db.OpenRecordSet("Select * from Alias").Fields("Name"), DatabaseError);
    EXPECT_THROW(db.OpenRecordSet("Select * from Alias").FindFirst("Name = \"K\""), DatabaseError);
    // The value must be quoted; a bare K is refused although cid does hold that text.
    EXPECT_THROW(db.OpenRecordSet("Select * from Alias").FindFirst("cid = K"), DatabaseError);
}

TEST_F(Query, ARepeatedStatementAnswersAsAFreshDatabaseDoes) {
    const std::vector<std::string> probes = {"K", "vp2e", "NOWHERE", "DL", "\"", "", "KH6", "pfx", "Vp2E"};
    // In the second round db has already run every one of these statements, so anything it keeps
    // from the first round must not change the answers.
    for (int round = 0; round < 2; ++round) {
        for (const std::string& probe : probes) {
            SCOPED_TRACE(probe);
            // Built anew for each probe, so the expected answer comes from a database that has run
            // nothing before.
            const Database fresh = Database::InMemory({AliasTable(), CountryTable()});
            const Recordset expected =
                fresh.OpenRecordSet("Select * from Alias where pfx = " + QuoteLiteral(probe) + " order by cid, pfx");
            const Recordset repeated = AliasQuery(probe);
            ASSERT_EQ(repeated.RecordCount(), expected.RecordCount());
            // MoveLast throws on an empty result, so there is no row to compare.
            if (expected.RecordCount() == 0) continue;
            expected.MoveLast();
            repeated.MoveLast();
            EXPECT_EQ(repeated.Fields("cid").value(), expected.Fields("cid").value());
        }
    }
}

TEST_F(Query, AnUnknownOrderingFieldFailsOnlyWhenRowsAreSortedEvenWhenRepeated) {
    const auto query = [&](const std::string& probe) {
        return db.OpenRecordSet("Select * from Alias where pfx = " + QuoteLiteral(probe) + " order by country");
    };
    // K finds one row and NOWHERE none, so there is nothing to sort and the unknown field goes
    // unnoticed. VP2E finds two rows, and comparing them needs the field. The second round checks
    // that repeating the statements changes neither outcome.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(query("K").RecordCount(), 1);
        EXPECT_EQ(query("NOWHERE").RecordCount(), 0);
        EXPECT_THROW(query("VP2E"), DatabaseError);
    }
}

TEST_F(Query, LongestKnownPrefixAgreesWithAQueryPerLength) {
    // Tries the whole text first and then one character less each time, so the first length with a
    // row is the longest. For KH6ABC the lengths 6, 5 and 4 find nothing and KH6 gives 3; for KH
    // only K matches, giving 1.
    const auto byQueries = [&](const std::string& text) {
        // Stopping above zero leaves out the empty prefix, although Alias has a row for it. That
        // is why QX and the empty text give 0.
        for (std::size_t length = text.size(); length > 0; --length) {
            if (AliasQuery(text.substr(0, length)).RecordCount() > 0) return length;
        }
        return std::size_t{0};
    };
    for (const std::string& text : std::vector<std::string>{"KH6ABC", "kh6", "KH", "K", "DL1ABC", "Vp2Exyz", "\"X", "", "QX", "pfxx",
                                   "VP2", std::string(200, 'K')}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(db.LongestKnownPrefix("Alias", "pfx", text), byQueries(text));
    }
    EXPECT_EQ(db.LongestKnownPrefix("alias", "PFX", "KH6XYZ"), 3u);
    EXPECT_EQ(db.LongestKnownPrefix("C_List", "CID", "DLX"), 2u);
}

TEST_F(Query, LongestKnownPrefixFailsAsAQueryDoes) {
    EXPECT_THROW(db.LongestKnownPrefix("Countries", "pfx", "K"), DatabaseError);
    EXPECT_THROW(db.LongestKnownPrefix("Alias", "prefix", "K"), DatabaseError);
    // A database that was never opened and, below, one that has been closed both throw instead of
    // answering 0, which would look like an unknown prefix.
    EXPECT_THROW(Database().LongestKnownPrefix("Alias", "pfx", "K"), DatabaseError);
    db.Close();
    EXPECT_THROW(db.LongestKnownPrefix("Alias", "pfx", "K"), DatabaseError);
}

TEST_F(Query, ClosingTheDatabaseEndsItsResults) {
    const Recordset aliases = db.OpenRecordSet("Select * from Alias");
    // Taken before the close, so the last use below tests a field that was valid when it was made.
    const Field pfx = aliases.Fields("pfx");
    db.Close();
    db.Close();  // closing twice is harmless
    // Wrapping the calls lets each one be run and checked by itself, so the first exception does
    // not hide the rest.
    const std::vector<std::function<void()>> uses = {
        [&] { db.OpenRecordSet("Select * from Alias"); },
        [&] { aliases.RecordCount(); },
        [&] { aliases.MoveLast(); },
        [&] { aliases.MoveFirst(); },
        [&] { aliases.Fields("pfx"); },
        [&] { aliases.FindFirst("pfx = \"K\""); },
        [&] { aliases.NoMatch(); },
        [&] { pfx.value(); },
    };
    for (std::size_t i = 0; i < uses.size(); ++i) EXPECT_THROW(uses[i](), DatabaseError) << i;
}

TEST(EmptyReference, EveryOperationFailsWithAClearError) {
    // Default-constructed objects refer to nothing, and each use below must throw rather than
    // follow that missing reference.
    const DbEngine engine;
    const Database database;
    const Recordset result;
    const Field field;
    const std::vector<std::function<void()>> uses = {
        [&] { engine.OpenDatabase("/tmp/lookup.mdb", LockMode::Exclusive, Access::ReadWrite, ";pwd="); },
        [&] { database.OpenRecordSet("Select * from Alias"); },
        [&] { database.Close(); },
        [&] { result.RecordCount(); },
        [&] { result.MoveLast(); },
        [&] { result.MoveFirst(); },
        [&] { result.Fields("cid"); },
        [&] { result.FindFirst("CID = \"K\""); },
        [&] { result.NoMatch(); },
        [&] { field.value(); },
        [&] { field.Name(); },
    };
    for (std::size_t i = 0; i < uses.size(); ++i) {
        try {
            uses[i]();
            ADD_FAILURE() << "no error from use " << i;
        } catch (const DatabaseError& error) {
            // Checking for the word "empty" makes sure the error speaks of the empty reference and
            // did not come from something else, such as the path in the first use.
            EXPECT_NE(std::string(error.what()).find("empty"), std::string::npos) << error.what();
        }
    }
    // The failed calls must not have turned any of these objects into a usable one.
    EXPECT_TRUE(engine.IsEmpty() && database.IsEmpty() && result.IsEmpty() && field.IsEmpty());
}

}  // namespace
}  // namespace kestrane::lookup
