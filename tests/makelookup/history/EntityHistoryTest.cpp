#include "EntityHistory.h"

#include <stdexcept>
#include <string>
#include <variant>

#include <gtest/gtest.h>

namespace kestrane::history {
namespace {

TEST(EntityHistory, ReadsRowsWithDaysTimesAndOpenSides) {
    const std::vector<HistoryRow> rows = ParseEntityHistory(
        "# prefix\tdxcc\tname\tstarts\tends\tsource\n"
        "\n"
        "Y2\t229\tGerman Democratic Republic\t1973-09-17\t1990-10-03\thttps://example.org/deleted\n"
        "PJ2\t85\tNetherlands Antilles\t\t2010-10-10 04:00\thttps://example.org/pj\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].prefix, "Y2");
    EXPECT_EQ(rows[0].dxcc, 229);
    EXPECT_EQ(rows[0].name, "German Democratic Republic");
    EXPECT_EQ(rows[0].starts, 197309170000u);
    EXPECT_EQ(rows[0].ends, 199010030000u);
    EXPECT_EQ(rows[0].source, "https://example.org/deleted");
    EXPECT_EQ(rows[1].starts, 0u);
    EXPECT_EQ(rows[1].ends, 201010100400u);

    const jet::Table table = EntityHistoryTable(rows);
    EXPECT_EQ(table.name, "History");
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0], (jet::Row{"Y2", 229, "German Democratic Republic", "197309170000", "199010030000"}));
    EXPECT_EQ(table.rows[1], (jet::Row{"PJ2", 85, "Netherlands Antilles", std::monostate{}, "201010100400"}));
}

TEST(EntityHistory, RefusesARowNotInItsFormNamingTheLine) {
    const char* rows[] = {
        "Y2\t229\tGDR\t\t1990-10-03",                         // no source field
        "Y2\t229\tGDR\t\t1990-10-03\tsrc\textra",             // a field too many
        "\t229\tGDR\t\t1990-10-03\tsrc",                      // no prefix
        "Y2\t22x\tGDR\t\t1990-10-03\tsrc",                    // no number
        "Y2\t0\tGDR\t\t1990-10-03\tsrc",
        "Y2\t229\t\t\t1990-10-03\tsrc",                       // no name
        "Y2\t229\tGDR\t\t1990-10-03\t",                       // no source
        "Y2\t229\tGDR\t\t1990-10-32\tsrc",                    // no such day
        "Y2\t229\tGDR\t\t03.10.1990\tsrc",                    // another form
        "Y2\t229\tGDR\t\t1990-10-03 24:00\tsrc",              // no time of day
        "Y2\t229\tGDR\t1990-10-03\t1990-10-03\tsrc",          // ends before it starts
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
