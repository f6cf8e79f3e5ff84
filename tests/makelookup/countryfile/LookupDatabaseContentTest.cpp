/*
 * Checks how parsed country entities become the tables C_List, Alias and Exact, and which prefixes
 * and calls are reported as conflicts. The tests send a few CSV lines through the parser and the
 * table builder; where tables result, whole rows are compared, so row order and letter case count.
 * What matters most is a token listed more than once: under one DXCC number it collapses to a
 * single row, while under different numbers Alias keeps a row for each number and Exact leaves the
 * call out.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountryFile.h"
#include "LookupDatabaseContent.h"

namespace kestrane::countryfile {
namespace {

using jet::Row;

// An exception from either step passes through, which the two error tests at the end rely on.
LookupDatabaseContent FromCsv(const char* csv) { return BuildLookupDatabaseContent(ParseCountryCsv(csv)); }

// A row of two texts: an Alias (pfx, cid) or an Exact (call, cid) row.
Row TextRow(const char* text, const char* cid) { return Row{std::string(text), std::string(cid)}; }

TEST(LookupDatabaseContent, CountryListHoldsEveryEntity) {
    const LookupDatabaseContent tables = FromCsv(
        "K,United States,291,NA,5,8,37.60,91.87,5.0,K W;\n"
        "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9;\n");
    EXPECT_EQ(tables.countries.name, "C_List");
    ASSERT_EQ(tables.countries.columns.size(), 3u);
    EXPECT_EQ(tables.countries.columns[0].name, "CID");
    EXPECT_EQ(tables.countries.columns[1].name, "ADIF");
    EXPECT_EQ(tables.countries.columns[1].type, jet::ColumnType::LongInteger);
    EXPECT_EQ(tables.countries.columns[2].name, "Name");
    // A cell equals another only if both hold the same type, hence the explicit std::string and
    // std::int32_t.
    EXPECT_EQ(tables.countries.rows,
              (std::vector<Row>{{std::string("K"), std::int32_t{291}, std::string("United States")},
                                {std::string("*IT9"), std::int32_t{248}, std::string("Sicily")}}));
}

TEST(LookupDatabaseContent, AliasesAreThePrefixesAndTheExactCallsWithASlash) {
    const LookupDatabaseContent tables = FromCsv(
        "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,AH6 KH6(31) =AH6K(5)[8] =W1AW/KH6 =KH6/N0CALL<21/157>;\n");
    EXPECT_EQ(tables.aliases.name, "Alias");
    EXPECT_EQ(tables.aliases.columns[0].name, "pfx");
    EXPECT_EQ(tables.aliases.columns[1].name, "cid");
    // =AH6K(5)[8] gives no row because it has no slash. In =KH6/N0CALL<21/157> the call's own
    // slash counts; the one inside the override goes away with it.
    EXPECT_EQ(tables.aliases.rows, (std::vector<Row>{TextRow("AH6", "KH6"), TextRow("KH6", "KH6"),
                                                     TextRow("W1AW/KH6", "KH6"), TextRow("KH6/N0CALL", "KH6")}));
    EXPECT_TRUE(tables.conflicts.empty());
}

TEST(LookupDatabaseContent, SameNumberCollapsesToTheEntityOfItsOwn) {
    // IT9 is listed by Italy and by its part Sicily: one row, Italy's.
    const LookupDatabaseContent tables = FromCsv(
        "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 IW9;\n"
        "I,Italy,248,EU,15,28,42.82,-12.58,-1.0,I IT9 it9;\n");
    // Italy takes over the row where Sicily first listed IT9, so it stays ahead of IW9. The it9 in
    // Italy's list falls into the same row, as letter case does not tell prefixes apart.
    EXPECT_EQ(tables.aliases.rows,
              (std::vector<Row>{TextRow("IT9", "I"), TextRow("IW9", "*IT9"), TextRow("I", "I")}));
    EXPECT_TRUE(tables.conflicts.empty());
}

TEST(LookupDatabaseContent, SameNumberAmongPartsKeepsTheFirst) {
    const LookupDatabaseContent tables = FromCsv(
        "*GM/s,Shetland Islands,279,EU,14,27,60.50,1.50,0.0,=GB2ELH/LH;\n"
        "*GM/x,Other Islands,279,EU,14,27,60.50,1.50,0.0,=GB2ELH/LH;\n");
    // Both primary prefixes have a star, so neither entity outranks the other and file order
    // decides.
    EXPECT_EQ(tables.aliases.rows, (std::vector<Row>{TextRow("GB2ELH/LH", "*GM/s")}));
}

TEST(LookupDatabaseContent, DifferentNumbersKeepARowEachAndAreReported) {
    const LookupDatabaseContent tables = FromCsv(
        "A1,First,1,EU,1,1,0,0,0,X1 A1;\n"
        "B2,Second,2,EU,1,1,0,0,0,X1 B2;\n"
        "*B3,Part of second,2,EU,1,1,0,0,0,X1;\n");
    // Rows of one prefix stand together at the place of its first listing, so both X1 rows come
    // before A1. *B3 shares number 2 with B2 and gets neither a row nor a place among the owners.
    EXPECT_EQ(tables.aliases.rows, (std::vector<Row>{TextRow("X1", "A1"), TextRow("X1", "B2"),
                                                     TextRow("A1", "A1"), TextRow("B2", "B2")}));
    ASSERT_EQ(tables.conflicts.size(), 1u);
    EXPECT_EQ(tables.conflicts[0].prefixOrCall, "X1");
    ASSERT_EQ(tables.conflicts[0].owners.size(), 2u);
    EXPECT_EQ(tables.conflicts[0].owners[0].cid, "A1");
    EXPECT_EQ(tables.conflicts[0].owners[0].dxcc, 1);
    EXPECT_EQ(tables.conflicts[0].owners[1].cid, "B2");
    EXPECT_EQ(tables.conflicts[0].owners[1].dxcc, 2);
}

TEST(LookupDatabaseContent, ExactHoldsEveryExactCallAndAliasKeepsThoseWithASlash) {
    const LookupDatabaseContent tables = FromCsv(
        "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,AH6 KH6(31) =AH6K(5)[8] =W1AW/KH6 =KH6/N0CALL<21/157>;\n"
        "K,United States,291,NA,5,8,37.60,91.87,5.0,K =KH6XYZ =n2nl/mm(7);\n");
    EXPECT_EQ(tables.exactCalls.name, "Exact");
    ASSERT_EQ(tables.exactCalls.columns.size(), 2u);
    EXPECT_EQ(tables.exactCalls.columns[0].name, "call");
    EXPECT_EQ(tables.exactCalls.columns[1].name, "cid");
    // A call keeps the letter case of the file: =n2nl/mm(7) becomes n2nl/mm.
    EXPECT_EQ(tables.exactCalls.rows,
              (std::vector<Row>{TextRow("AH6K", "KH6"), TextRow("W1AW/KH6", "KH6"), TextRow("KH6/N0CALL", "KH6"),
                                TextRow("KH6XYZ", "K"), TextRow("n2nl/mm", "K")}));
    // A program that knows only Alias answers for the slash calls as before.
    EXPECT_EQ(tables.aliases.rows,
              (std::vector<Row>{TextRow("AH6", "KH6"), TextRow("KH6", "KH6"), TextRow("W1AW/KH6", "KH6"),
                                TextRow("KH6/N0CALL", "KH6"), TextRow("K", "K"), TextRow("n2nl/mm", "K")}));
    EXPECT_TRUE(tables.exactConflicts.empty());
}

TEST(LookupDatabaseContent, ExactCallsOfOneNumberCollapseLikePrefixes) {
    // Listed by Italy, by its part Sicily and twice in another letter case.
    const LookupDatabaseContent tables = FromCsv(
        "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 =IT9ABC =II0X;\n"
        "I,Italy,248,EU,15,28,42.82,-12.58,-1.0,I =it9abc =IT9ABC;\n");
    // Three listings leave one row, with the spelling and place of the first but the cid of Italy,
    // which has no star. II0X is listed by Sicily alone and stays there.
    EXPECT_EQ(tables.exactCalls.rows, (std::vector<Row>{TextRow("IT9ABC", "I"), TextRow("II0X", "*IT9")}));
    EXPECT_TRUE(tables.exactConflicts.empty());
}

TEST(LookupDatabaseContent, ExactCallOfSeveralNumbersIsLeftOutAndReported) {
    const LookupDatabaseContent tables = FromCsv(
        "A1,First,1,EU,1,1,0,0,0,A1 =X1ABC =X1/P =A1OK;\n"
        "B2,Second,2,EU,1,1,0,0,0,B2 =x1abc =X1/P;\n");
    // =X1ABC and =x1abc are one call under the numbers 1 and 2, so Exact has no row for either
    // spelling. Only A1OK has a single number.
    EXPECT_EQ(tables.exactCalls.rows, (std::vector<Row>{TextRow("A1OK", "A1")}));
    ASSERT_EQ(tables.exactConflicts.size(), 2u);
    EXPECT_EQ(tables.exactConflicts[0].prefixOrCall, "X1ABC");
    ASSERT_EQ(tables.exactConflicts[0].owners.size(), 2u);
    EXPECT_EQ(tables.exactConflicts[0].owners[0].cid, "A1");
    EXPECT_EQ(tables.exactConflicts[0].owners[1].dxcc, 2);
    EXPECT_EQ(tables.exactConflicts[1].prefixOrCall, "X1/P");
    // The slash call stays ambiguous in Alias, as before table Exact.
    EXPECT_EQ(tables.aliases.rows, (std::vector<Row>{TextRow("A1", "A1"), TextRow("X1/P", "A1"),
                                                     TextRow("X1/P", "B2"), TextRow("B2", "B2")}));
    // X1ABC is no conflict here, because a call without a slash does not enter Alias.
    ASSERT_EQ(tables.conflicts.size(), 1u);
    EXPECT_EQ(tables.conflicts[0].prefixOrCall, "X1/P");
}

TEST(LookupDatabaseContent, SharedPrimaryPrefixIsAnError) {
    // A1 and a1 differ only in letter case, which is enough to count as the same primary prefix.
    EXPECT_THROW(FromCsv("A1,First,1,EU,1,1,0,0,0,A1;\na1,Again,2,EU,1,1,0,0,0,A2;\n"), CountryFileError);
}

// Blank lines parse to no entity, and that must be refused, not turned into empty tables.
TEST(LookupDatabaseContent, FileWithoutEntitiesIsAnError) { EXPECT_THROW(FromCsv("\n\n"), CountryFileError); }

}  // namespace
}  // namespace kestrane::countryfile
