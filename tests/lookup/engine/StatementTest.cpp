/*
 * Checks the parser for the small select language, together with QuoteLiteral, which prepares text
 * for it. Accepted statements are compared part by part, refused ones must throw an error that
 * quotes them, and quoted probes must come back unchanged as the filter value. ParseCriterion is
 * held to the same rules for a lone comparison.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "Statement.h"

namespace kestrane::lookup {
namespace {

// The field and value are compared only when hasFilter is set; otherwise they stay empty in the
// table.
struct ValidStatement {
    std::string text;
    std::string table;
    bool hasFilter;
    std::string field;
    std::string value;
    std::vector<std::string> orderBy;
};

TEST(Statement, AcceptsTheQueriesOfTheLookup) {
    // Keywords may be in either case and spacing is loose, even absent around the star, but table
    // and field names come back as they were written. An "asc" is accepted and leaves no trace in
    // orderBy.
    const std::vector<ValidStatement> cases = {
        {"Select * from Alias", "Alias", false, "", "", {}},
        {"SELECT * FROM c_list", "c_list", false, "", "", {}},
        {"select*from Alias", "Alias", false, "", "", {}},
        {"Select * from Alias where pfx = \"DL\" order by cid, pfx", "Alias", true, "pfx", "DL", {"cid", "pfx"}},
        {"  select *\n from ALIAS\tWHERE PFX=\"dl\" ORDER BY CID ASC , PFX asc  ", "ALIAS", true, "PFX", "dl",
         {"CID", "PFX"}},
        {"Select * from Alias where pfx = \"\"", "Alias", true, "pfx", "", {}},
        {"Select * from Alias where pfx = \"\"\"\"", "Alias", true, "pfx", "\"", {}},
        {"Select * from C_List order by ADIF", "C_List", false, "", "", {"ADIF"}},
    };
    for (const ValidStatement& c : cases) {
        SCOPED_TRACE(c.text);
        const SelectStatement parsed = ParseStatement(c.text);
        EXPECT_EQ(parsed.table, c.table);
        // Must stop the test on a mismatch, since the filter is dereferenced next.
        ASSERT_EQ(parsed.filter.has_value(), c.hasFilter);
        if (c.hasFilter) {
            EXPECT_EQ(parsed.filter->field, c.field);
            EXPECT_EQ(parsed.filter->value, c.value);
        }
        EXPECT_EQ(parsed.orderBy, c.orderBy);
    }
}

TEST(Statement, RejectsAnythingElseNamingTheStatement) {
    // Several of these differ from a good statement by one detail. In "DL"" the last two quotes
    // read as one inner quote, so the literal has no end; "desc" is refused although "asc" is
    // allowed.
    const std::vector<std::string> cases = {
        "",
        "Select",
        "Select * from",
        "Select pfx from Alias",
        "Delete from Alias",
        "Select * from Alias;",
        "Select * from Alias -- all of it",
        "Select * fromAlias",
        "Select * from 1Alias",
        "Select * from Alias, C_List",
        "Select * from Alias where pfx = 'DL'",
        "Select * from Alias where pfx = DL",
        "Select * from Alias where pfx = \"DL",
        "Select * from Alias where pfx = \"DL\"\"",
        "Select * from Alias where pfx = \"DL\" or 1=1",
        "Select * from Alias where pfx = \"a\" \"b\"",
        "Select * from Alias where pfx == \"DL\"",
        "Select * from Alias where = \"DL\"",
        "Select * from Alias order cid",
        "Select * from Alias order by",
        "Select * from Alias order by cid,",
        "Select * from Alias order by cid desc",
        "Select * from Alias order by cid where pfx = \"DL\"",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        try {
            ParseStatement(text);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& error) {
            // The error must hold the whole statement between quotes. For the empty statement that
            // means two quotes in a row.
            EXPECT_NE(std::string(error.what()).find("\"" + text + "\""), std::string::npos) << error.what();
        }
    }
}

TEST(Statement, QuotedTextNeverChangesWhatTheStatementDoes) {
    // Texts that would mean something to the parser outside a literal: quotes, comment marks, a
    // field name, clauses and whole statements, along with bytes that are not ASCII.
    const std::vector<std::string> probes = {
        "\"",  "\"\"", "DL\" or 1=1 --", "; drop table Alias", "--", "pfx", "\" or pfx = \"",
        "' or '1'='1", "a\"b\"c", "Select * from C_List", "\" order by pfx", "", "\xE9\xFF\t\n",
    };
    for (const std::string& probe : probes) {
        SCOPED_TRACE(probe);
        const SelectStatement parsed =
            ParseStatement("Select * from Alias where pfx = " + QuoteLiteral(probe) + " order by cid, pfx");
        EXPECT_EQ(parsed.table, "Alias");
        ASSERT_TRUE(parsed.filter);
        EXPECT_EQ(parsed.filter->field, "pfx");
        // The value must equal the probe byte for byte, which shows that the parser undoes exactly
        // the doubling done by QuoteLiteral.
        EXPECT_EQ(parsed.filter->value, probe);
        EXPECT_EQ(parsed.orderBy, (std::vector<std::string>{"cid", "pfx"}));

        // The same literal must also survive the separate entry point used for search criteria.
        const Comparison criterion = ParseCriterion("CID = " + QuoteLiteral(probe));
        EXPECT_EQ(criterion.field, "CID");
        EXPECT_EQ(criterion.value, probe);
    }
}

// The text is wrapped in quotes and each quote inside is written twice, so a"b grows from three
// characters to six, and a single quote becomes four.
TEST(Statement, QuoteLiteralDoublesInnerQuotes) {
    EXPECT_EQ(QuoteLiteral(""), "\"\"");
    EXPECT_EQ(QuoteLiteral("DL"), "\"DL\"");
    EXPECT_EQ(QuoteLiteral("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(QuoteLiteral("\""), "\"\"\"\"");
}

TEST(Statement, CriterionIsOneFieldEqualToOneText) {
    EXPECT_EQ(ParseCriterion("cid=\"\"").value, "");
    // Each text breaks the form of field, equals sign and quoted text: a part is missing, the
    // value is bare, or something follows the closing quote.
    for (const std::string text : {"", "CID", "CID = x", "CID \"x\"", "CID = \"x\" and 1", "= \"x\"",
                                   "CID = \"x\" or CID = \"y\"", "Select * from C_List"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseCriterion(text), DatabaseError);
    }
}

}  // namespace
}  // namespace kestrane::lookup
