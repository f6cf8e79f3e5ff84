#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "InMemoryLookup.h"
#include "LookupFixture.h"
#include "LookupTables.h"

namespace kestrane::lookup {
namespace {

using testing::AliasRow;
using testing::AliasTable;
using testing::CountryRow;
using testing::CountryTable;
using testing::ExactTable;
using testing::InMemoryTables;

// Tables whose Alias and Exact both list keys, in this order; the key at
// index i names the entity numbered i.
LookupTables TablesOfKeys(const std::vector<jet::Cell>& keys) {
    std::vector<AliasRow> rows;
    std::vector<CountryRow> countries;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        rows.push_back({keys[i], "C" + std::to_string(i)});
        countries.push_back({"C" + std::to_string(i), static_cast<std::int32_t>(i), std::monostate{}});
    }
    return InMemoryTables({AliasTable(rows), CountryTable(countries), ExactTable(rows)});
}

LookupTables TablesOfKeys(const std::vector<std::string>& keys) {
    return TablesOfKeys(std::vector<jet::Cell>(keys.begin(), keys.end()));
}

// The numbers of the entities that rows name, in order; "-" for a row that
// names none.
std::vector<std::string> NumbersOf(std::span<const LookupTables::Row> rows) {
    std::vector<std::string> numbers;
    for (const LookupTables::Row row : rows) numbers.push_back(row ? row->number : "-");
    return numbers;
}

using Numbers = std::vector<std::string>;

TEST(LookupTables, FindsEveryKeyIgnoringCaseAndNoOtherText) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < 20000; ++i) keys.push_back("K" + std::to_string(i * 7));
    const LookupTables tables = TablesOfKeys(keys);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string lower = "k" + std::to_string(i * 7);
        EXPECT_EQ(NumbersOf(tables.AliasRows(lower)), Numbers{std::to_string(i)}) << lower;
        EXPECT_EQ(NumbersOf(tables.ExactRows(lower)), Numbers{std::to_string(i)}) << lower;
        for (const std::string& absent : {"K" + std::to_string(i * 7 + 1), "X" + std::to_string(i * 7)}) {
            EXPECT_TRUE(tables.AliasRows(absent).empty()) << absent;
            EXPECT_TRUE(tables.ExactRows(absent).empty()) << absent;
        }
    }
    const auto match = tables.LongestKnownPrefix("K14ABC");  // K14 = 2 * 7
    EXPECT_EQ(match.length, 3u);
    EXPECT_EQ(NumbersOf(match.rows), Numbers{"2"});
    EXPECT_EQ(tables.LongestKnownPrefix("k139993/P").length, 7u);  // K139993 = 19999 * 7, the last key
    for (const char* text : {"K1", "QK14", ""}) {
        EXPECT_EQ(tables.LongestKnownPrefix(text).length, 0u) << text;
        EXPECT_TRUE(tables.LongestKnownPrefix(text).rows.empty()) << text;
    }
}

// Letter case, long keys and bytes beyond ASCII must not hide a prefix. A
// text of a MiB is searched no further than the longest key.
TEST(LookupTables, LongestKnownPrefixSeesKeysOfEveryLengthAndStart) {
    const LookupTables tables = TablesOfKeys(std::vector<std::string>{
        "dl", "Dl2", "DL1ABCDEFGHIJKLMNOP", "DL1ABCDEFGHIJKLMNO", "\xE9t\xE9x", ")T", std::string(70, 'L'), "L"});
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {{"dL1abcdefghijklmnopq", 19}, {"DL1ABCDEFGHIJKLMNOx", 18}, {"DL1ABCDEFGHIJKLMN", 2},
                 {"dl2x", 3},                  {"\xE9T\xE9Xy", 4},         {")tz", 2},
                 {"\xE9Tz", 0},                {"D", 0},                   {std::string(75, 'l'), 70},
                 {std::string(69, 'L') + "X", 1}, {std::string(1 << 20, 'l'), 70}};
    for (const auto& probe : cases) EXPECT_EQ(tables.LongestKnownPrefix(probe.text).length, probe.length) << probe.text;
    EXPECT_EQ(NumbersOf(tables.LongestKnownPrefix(std::string(75, 'l')).rows), Numbers{"6"});
}

// A key is found whole, ASCII letters ignoring their case and every other
// byte as it is (a Latin-1 letter's case counts), the empty key included.
TEST(LookupTables, KeysAreFoundWholeIgnoringTheCaseOfAsciiLettersOnly) {
    const LookupTables tables =
        TablesOfKeys(std::vector<std::string>{"ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHJ", "\xE9t\xE9", ""});
    const struct {
        const char* text;
        Numbers numbers;  // of the rows found
    } cases[] = {{"abcdefg", {"0"}},  {"abcdefgh", {"1"}},  {"abcdefghi", {"2"}}, {"ABCDEFGHj", {"3"}},
                 {"\xE9T\xE9", {"4"}}, {"", {"5"}},          {"ABCDEFGX", {}},     {"ABCDEFGHK", {}},
                 {"\xC9T\xC9", {}},     {"ABCDEFGHI ", {}}};
    for (const auto& probe : cases) {
        EXPECT_EQ(NumbersOf(tables.AliasRows(probe.text)), probe.numbers) << probe.text;
        EXPECT_EQ(NumbersOf(tables.ExactRows(probe.text)), probe.numbers) << probe.text;
    }
    EXPECT_EQ(tables.LongestKnownPrefix("abcdefghij").length, 9u);
    EXPECT_EQ(tables.LongestKnownPrefix("abcdefgh/P").length, 8u);
    EXPECT_EQ(tables.LongestKnownPrefix("ABCDEFGX").length, 7u);
}

// The rows of a key come in table order, whatever the case of each; a row
// whose key is NULL is under no key, not even the empty one.
TEST(LookupTables, RowsOfOneKeyKeepTableOrderAndNullKeysAreUnderNone) {
    const LookupTables tables = TablesOfKeys(std::vector<jet::Cell>{"DL", std::monostate{}, "dl", "Dl", "F"});
    EXPECT_EQ(NumbersOf(tables.AliasRows("dL")), (Numbers{"0", "2", "3"}));
    EXPECT_EQ(NumbersOf(tables.ExactRows("dL")), (Numbers{"0", "2", "3"}));
    EXPECT_EQ(NumbersOf(tables.LongestKnownPrefix("DL1ABC").rows), (Numbers{"0", "2", "3"}));
    EXPECT_TRUE(tables.AliasRows("").empty());
    EXPECT_TRUE(tables.ExactRows("").empty());
    const LookupTables empty = TablesOfKeys(std::vector<std::string>{});
    EXPECT_TRUE(empty.AliasRows("DL").empty());
    EXPECT_EQ(empty.LongestKnownPrefix("DL").length, 0u);
}

// Each alias row is joined to the entity it names: the first C_List row of
// its CID (ASCII case ignored) when that row has a number, else none.
TEST(LookupTables, RowsAreJoinedToTheFirstCountryRowOfTheirCid) {
    // A names k, whose first row is K with 291, so Alaska's 6 is passed over. B's first EE row has
    // no number, and the later ee row with 281 does not stand in for it. C has no CID and does not
    // join the country row that also has none. D names a CID that no country row has.
    const LookupTables tables = InMemoryTables(
        {AliasTable({{"A", "k"}, {"B", "EE"}, {"C", std::monostate{}}, {"D", "ZZ"}, {"E", "NN"}}),
         CountryTable({{"K", 291, "United States"}, {"k", 6, "Alaska"}, {"EE", std::monostate{}, "No number"},
                       {"ee", 281, "Spain"}, {std::monostate{}, 1, "No CID"}, {"NN", 7, std::monostate{}}})});
    const auto a = tables.AliasRows("a");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_NE(a[0], nullptr);
    EXPECT_EQ(a[0]->number, "291");
    EXPECT_EQ(a[0]->name, "United States");
    // A row without an entity is still found: the group has one row, and that row is null.
    for (const char* nowhere : {"B", "C", "D"}) {
        ASSERT_EQ(tables.AliasRows(nowhere).size(), 1u) << nowhere;
        EXPECT_EQ(tables.AliasRows(nowhere)[0], nullptr) << nowhere;
    }
    ASSERT_NE(tables.AliasRows("E")[0], nullptr);
    EXPECT_EQ(tables.AliasRows("E")[0]->name, "");  // a NULL name
    // The counts include rows that join nothing.
    EXPECT_EQ(tables.AliasRowCount(), 5u);
    EXPECT_EQ(tables.CountryRowCount(), 6u);
    EXPECT_TRUE(tables.ExactRows("A").empty());
}

// The alias key is the second column here and the country number the first, so columns must be
// found by name rather than by place. The number 291 is read back as text.
TEST(LookupTables, NamesAndColumnsIgnoreLetterCaseAndNameIsOptional) {
    const jet::Table alias{"ALIAS", {{"Cid", jet::ColumnType::Text}, {"PFX", jet::ColumnType::Text}}, {{"K", "W"}}};
    const jet::Table countries{"c_list", {{"adif", jet::ColumnType::LongInteger}, {"cid", jet::ColumnType::Text}},
                               {{291, "K"}}};
    const jet::Table exact{"EXACT", {{"CID", jet::ColumnType::Text}, {"Call", jet::ColumnType::Text}}, {{"K", "KH6XYZ"}}};
    const LookupTables tables = InMemoryTables({alias, countries, exact});
    ASSERT_EQ(tables.AliasRows("w").size(), 1u);
    EXPECT_EQ(tables.AliasRows("w")[0]->number, "291");
    EXPECT_EQ(tables.AliasRows("w")[0]->name, "");  // C_List has no Name
    ASSERT_EQ(tables.ExactRows("kh6xyz").size(), 1u);
    EXPECT_EQ(tables.ExactRows("kh6xyz")[0]->number, "291");
}

// Each case lacks one required thing, so the message does not depend on which check runs first.
// The column names in the messages are the ones asked for, cid and ADIF.
TEST(LookupTables, AMissingTableOrColumnIsNamed) {
    const jet::Table aliasWithoutCid{"Alias", {{"pfx", jet::ColumnType::Text}}, {}};
    const jet::Table countriesWithoutAdif{"C_List", {{"CID", jet::ColumnType::Text}}, {}};
    const struct {
        std::vector<jet::Table> tables;
        std::string message;
    } cases[] = {
        {{CountryTable({})}, "The database has no table named Alias."},
        {{AliasTable({})}, "The database has no table named C_List."},
        {{aliasWithoutCid, CountryTable({})}, "Table Alias has no field named cid."},
        {{AliasTable({}), countriesWithoutAdif}, "Table C_List has no field named ADIF."},
    };
    for (const auto& c : cases) {
        try {
            InMemoryTables(c.tables);
            // Reached only when nothing was thrown. ADD_FAILURE lets the remaining cases run,
            // where FAIL would leave the test.
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace kestrane::lookup
