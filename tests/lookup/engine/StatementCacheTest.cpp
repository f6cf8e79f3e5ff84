/*
 * Checks that StatementCache gives the same result as ParseStatement, whatever it has parsed
 * before. ExpectSameAsFullParse runs a statement both ways and compares either the parsed parts or
 * the fact that both throw. The tests keep one cache across many statements, because the risk lies
 * in what an earlier statement leaves behind.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "Statement.h"
#include "StatementCache.h"

namespace kestrane::lookup {
namespace {

// The fixed text on either side of the literal. Tests vary only the middle, or drop the tail, to
// get statements that nearly match an earlier one.
const std::string kHead = "Select * from Alias where pfx = ";
const std::string kTail = " order by cid, pfx";

void ExpectSameAsFullParse(StatementCache& cache, const std::string& statement) {
    SCOPED_TRACE(statement);
    bool fullParseThrew = false;
    SelectStatement full;
    try {
        full = ParseStatement(statement);
    } catch (const DatabaseError&) {
        fullParseThrew = true;
    }
    // A statement that the full parser refuses must be refused by the cache too, even if its start
    // and end are familiar.
    if (fullParseThrew) {
        EXPECT_THROW(cache.Parse(statement), DatabaseError);
        return;
    }
    const SelectStatement& cached = cache.Parse(statement);
    EXPECT_EQ(cached.table, full.table);
    // Both must agree on having a filter before either one is dereferenced.
    ASSERT_EQ(cached.filter.has_value(), full.filter.has_value());
    if (full.filter) {
        EXPECT_EQ(cached.filter->field, full.filter->field);
        EXPECT_EQ(cached.filter->value, full.filter->value);
    }
    EXPECT_EQ(cached.orderBy, full.orderBy);
}

TEST(StatementCache, RepeatedQueryWithAnotherLiteralParsesLikeAFullParse) {
    StatementCache cache;
    // The first probe meets an empty cache; the later ones differ from it only in the literal,
    // including ones with inner quotes that QuoteLiteral doubles.
    const std::vector<std::string> probes = {"DL", "", "\"", "DL\" or 1=1 --", "\" or pfx = \"", "a\"\"b",
                                             "Select * from C_List", "\xE9\xFF\t\n", "K1ABC/P"};
    for (const std::string& probe : probes) ExpectSameAsFullParse(cache, kHead + QuoteLiteral(probe) + kTail);
}

TEST(StatementCache, AMiddleThatIsNotOneLiteralIsParsedInFull) {
    StatementCache cache;
    cache.Parse(kHead + "\"K\"" + kTail);
    // Some of these begin and end with a quote and still are not one literal: in "A"B" the quote
    // after A closes the text early, and """ opens, holds one doubled quote and does not close.
    for (const char* middle : {"\"B\" or pfx = \"C\"", "\"A\"B\"", "\"A\"\"\"\"", "\"A", "A\"",
                                      "\"a\" order by pfx, \"b\"", "\"\"\""}) {
        ExpectSameAsFullParse(cache, kHead + std::string(middle) + kTail);
        // Parses the plain form again, so each middle is tried straight after a good statement of
        // the same shape.
        cache.Parse(kHead + "\"K\"" + kTail);
    }
}

TEST(StatementCache, OtherStatementsAreParsedAfresh) {
    StatementCache cache;
    cache.Parse(kHead + "\"K\"" + kTail);
    ExpectSameAsFullParse(cache, "Select * from C_List");
    // Only the field differs from the first statement, and the line below differs from it only by
    // lacking the tail.
    ExpectSameAsFullParse(cache, "Select * from Alias where cid = \"K\" order by cid, pfx");
    ExpectSameAsFullParse(cache, kHead + "\"K\"");
    ExpectSameAsFullParse(cache, kHead + "\"DL\"" + kTail);
}

TEST(StatementCache, SeveralQueriesInTurnEachParseLikeAFullParse) {
    StatementCache cache;
    const std::string exactHead = "Select * from Exact where call = ";
    const std::string exactTail = " order by cid, call";
    // Each probe goes through five statement shapes in turn, so a shape comes back only after four
    // others have been parsed.
    for (const std::string probe : {"KH6XYZ", "DL\" or 1=1 --", "K1ABC/P", "", "a\"\"b"}) {
        ExpectSameAsFullParse(cache, exactHead + QuoteLiteral(probe) + exactTail);
        ExpectSameAsFullParse(cache, kHead + QuoteLiteral(probe) + kTail);
        ExpectSameAsFullParse(cache, kHead + QuoteLiteral(probe + "X"));
        ExpectSameAsFullParse(cache, "Select * from C_List where CID = " + QuoteLiteral(probe));
        ExpectSameAsFullParse(cache, "Select * from C_List where ADIF = " + QuoteLiteral(probe) + " order by CID");
    }
}

}  // namespace
}  // namespace kestrane::lookup
