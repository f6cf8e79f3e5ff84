#include "EntityHistory.h"

#include <stdexcept>
#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace kestrane::history {
namespace {

TEST(EntityHistory, ReadsRowsWithDaysTimesAndOpenSides) {
    const std::vector<HistoryRow> rows = ParseEntityHistory(
        "#pattern\tentity\tname\tfrom\tuntil\tthen\tkind\tbasis\tsource\tnote\n"
        "\n"
        "Y2\t229\tGerman Democratic Republic\t1973-09-17\t1990-10-03\t230\tdeleted\tstated\t"
        "https://example.org/deleted\tnote\n"
        "@517\t85\tNetherlands Antilles\t\t2010-10-10T04:00Z\t517\tpredecessor\tstated\thttps://example.org/pj\t\n"
        "\t23\tBlenheim Reef\t1967-05-04\t1975-07-01\t33\tlocation-only\tstated\thttps://example.org/b\t\n"
        "@506\t0\t-NONE-\t\t1995-01-01\t506\tpredecessor\tinferred\thttps://example.org/s\t\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].pattern, "Y2");
    EXPECT_EQ(rows[0].dxcc, 229);
    EXPECT_EQ(rows[0].name, "German Democratic Republic");
    EXPECT_EQ(rows[0].starts, 197309170000u);
    EXPECT_EQ(rows[0].ends, 199010030000u);
    EXPECT_EQ(rows[0].source, "https://example.org/deleted");
    EXPECT_EQ(rows[1].starts, 0u);
    EXPECT_EQ(rows[1].ends, 201010100400u);

    EXPECT_EQ(rows[2].pattern, "");
    EXPECT_EQ(rows[3].dxcc, 0);

    // The row without a pattern stays out of the table.
    const jet::Table table = EntityHistoryTable(rows);
    EXPECT_EQ(table.name, "History");
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0], (jet::Row{"Y2", 229, "German Democratic Republic", "197309170000", "199010030000"}));
    EXPECT_EQ(table.rows[1], (jet::Row{"@517", 85, "Netherlands Antilles", std::monostate{}, "201010100400"}));
    EXPECT_EQ(table.rows[2], (jet::Row{"@506", 0, "-NONE-", std::monostate{}, "199501010000"}));
}

TEST(EntityHistory, RefusesARowNotInItsFormNamingTheLine) {
    // Each a row of ten fields unless it says otherwise.
    const char* rows[] = {
        "Y2\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc",              // nine fields
        "Y2\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\tnote\textra",  // eleven
        "y2\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",             // a prefix in lower case
        "Y2/\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",            // no prefix
        "@\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",              // @ without a number
        "@2A\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",
        "Y2\t22x\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",             // no number
        "Y2\t-1\tGDR\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",
        "Y2\t229\t\t\t1990-10-03\t230\tdeleted\tstated\tsrc\t",                // no name
        "Y2\t229\tGDR\t\t1990-10-03\t230\tdeleted\tstated\t\t",                // no source
        "Y2\t229\tGDR\t\t1990-10-32\t230\tdeleted\tstated\tsrc\t",             // no such day
        "Y2\t229\tGDR\t\t03.10.1990\t230\tdeleted\tstated\tsrc\t",             // another form
        "Y2\t229\tGDR\t\t1990-10-03 04:00\t230\tdeleted\tstated\tsrc\t",
        "Y2\t229\tGDR\t\t1990-10-03T24:00Z\t230\tdeleted\tstated\tsrc\t",      // no time of day
        "Y2\t229\tGDR\t1990-10-03\t1990-10-03\t230\tdeleted\tstated\tsrc\t",   // ends as it starts
    };
    for (const char* row : rows) {
        try {
            ParseEntityHistory(std::string("# header\n") + row + "\n");
            ADD_FAILURE() << "accepted: " << row;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("line 2"), std::string::npos) << error.what();
        }
    }
}

TEST(EntityHistory, TheBuiltInHistoryReads) {
    EXPECT_FALSE(BuiltInEntityHistory().empty());
}

}  // namespace
}  // namespace kestrane::history
