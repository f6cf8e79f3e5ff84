#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "InMemoryLookup.h"
#include "KeyIndex.h"
#include "LookupFixture.h"
#include "LookupTables.h"

namespace kestrane::lookup {
namespace {

using testing::AliasTable;
using testing::CountryTable;
using testing::InMemoryTables;

// Enough keys that the index's hash filter and slots are both well filled;
// every row names the entity given.
std::vector<std::string> ManyKeys(std::size_t count) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back("K" + std::to_string(i * 7));
    return keys;
}

// A one-column table of keys, its cells viewing keys.
TableData KeyTable(const std::vector<Cell>& keys) { return TableData{"T", {"key"}, {keys.begin(), keys.end()}}; }

KeyIndex IndexOf(const std::vector<std::string>& keys, const Entity* entity) {
    const std::vector<Cell> cells(keys.begin(), keys.end());
    return KeyIndex(KeyTable(cells), 0, std::vector<KeyIndex::Row>(keys.size(), entity));
}

TEST(KeyIndex, FindsEveryKeyIgnoringCaseAndNoOtherText) {
    const Entity entity{"1", "One"};
    const std::vector<std::string> keys = ManyKeys(20000);
    const KeyIndex index = IndexOf(keys, &entity);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto rows = index.Find("k" + std::to_string(i * 7));
        ASSERT_EQ(rows.size(), 1u) << i;
        EXPECT_EQ(rows[0], &entity);
        EXPECT_TRUE(index.Find("K" + std::to_string(i * 7 + 1)).empty()) << i;
        EXPECT_TRUE(index.Find("X" + std::to_string(i * 7)).empty()) << i;
    }
}

TEST(KeyIndex, LongestPrefixOfIsTheLongestLeadingKey) {
    const std::vector<std::string> keys = ManyKeys(20000);
    const KeyIndex index = IndexOf(keys, nullptr);
    EXPECT_EQ(index.LongestPrefixOf("K14ABC").length, 3u);     // K14 = 2 * 7
    EXPECT_EQ(index.LongestPrefixOf("k139993/P").length, 7u);  // K139993 = 19999 * 7, the last key
    EXPECT_EQ(index.LongestPrefixOf("K14ABC").rows.data(), index.Find("K14").data());
    for (const char* text : {"K1", "QK14", ""}) {
        EXPECT_EQ(index.LongestPrefixOf(text).length, 0u) << text;
        EXPECT_TRUE(index.LongestPrefixOf(text).rows.empty()) << text;
    }
}

// Keys longer than the parts hashed in one pass are searched part by part.
TEST(KeyIndex, LongestPrefixOfALongTextFindsALongKey) {
    const Entity entity{"1", ""};
    const std::vector<std::string> keys = {std::string(70, 'L'), "L"};
    const KeyIndex index = IndexOf(keys, &entity);
    const auto match = index.LongestPrefixOf(std::string(75, 'l'));
    EXPECT_EQ(match.length, 70u);
    ASSERT_EQ(match.rows.size(), 1u);
    EXPECT_EQ(match.rows[0], &entity);
    EXPECT_EQ(index.LongestPrefixOf(std::string(69, 'L') + "X").length, 1u);
}

// The search asks only for lengths that some key has: letter case, long
// keys and bytes beyond ASCII must not hide a key.
TEST(KeyIndex, LongestPrefixOfSeesKeysOfEveryLengthAndStart) {
    const std::vector<std::string> keys = {"dl", "Dl2", "DL1ABCDEFGHIJKLMNOP", "DL1ABCDEFGHIJKLMNO", "\xE9t\xE9x", ")T"};
    const KeyIndex index = IndexOf(keys, nullptr);
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {{"dL1abcdefghijklmnopq", 19}, {"DL1ABCDEFGHIJKLMNOx", 18}, {"DL1ABCDEFGHIJKLMN", 2},
                 {"dl2x", 3},                  {"\xE9T\xE9Xy", 4},         {")tz", 2},
                 {"\xE9Tz", 0},                {"D", 0}};
    for (const auto& probe : cases) EXPECT_EQ(index.LongestPrefixOf(probe.text).length, probe.length) << probe.text;
}

// A key is found whole, ASCII letters ignoring their case and every other
// byte as it is (a Latin-1 letter's case counts), the empty key included.
TEST(KeyIndex, KeysAreFoundWholeIgnoringTheCaseOfAsciiLettersOnly) {
    const std::vector<std::string> keys = {"ABCDEFG", "ABCDEFGH", "ABCDEFGHI", "ABCDEFGHJ", "\xE9t\xE9", ""};
    const std::vector<Entity> entities(keys.size());
    std::vector<KeyIndex::Row> rowEntities;
    for (const Entity& entity : entities) rowEntities.push_back(&entity);
    const std::vector<Cell> cells(keys.begin(), keys.end());
    const KeyIndex index(KeyTable(cells), 0, rowEntities);
    const struct {
        const char* text;
        int key;  // its index in keys, -1 for none
    } cases[] = {{"abcdefg", 0}, {"abcdefgh", 1}, {"abcdefghi", 2}, {"ABCDEFGHj", 3}, {"\xE9T\xE9", 4}, {"", 5},
                 {"ABCDEFGX", -1}, {"ABCDEFGHK", -1}, {"\xC9T\xC9", -1}, {"ABCDEFGHI ", -1}};
    for (const auto& probe : cases) {
        const auto rows = index.Find(probe.text);
        if (probe.key < 0) {
            EXPECT_TRUE(rows.empty()) << probe.text;
            continue;
        }
        ASSERT_EQ(rows.size(), 1u) << probe.text;
        EXPECT_EQ(rows[0], &entities[static_cast<std::size_t>(probe.key)]) << probe.text;
    }
    EXPECT_EQ(index.LongestPrefixOf("abcdefghij").length, 9u);
    EXPECT_EQ(index.LongestPrefixOf("abcdefgh/P").length, 8u);
    EXPECT_EQ(index.LongestPrefixOf("ABCDEFGX").length, 7u);
}

TEST(KeyIndex, RowsOfOneKeyKeepTableOrderAndNullKeysAreInNoGroup) {
    const Entity first{"1", ""};
    const Entity second{"2", ""};
    const std::string upper = "DL";
    const std::string lower = "dl";
    const std::vector<KeyIndex::Row> rowEntities{&first, &first, nullptr, &second};
    const KeyIndex index(KeyTable({upper, std::nullopt, lower, upper}), 0, rowEntities);
    const auto rows = index.Find("Dl");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], &first);
    EXPECT_EQ(rows[1], nullptr);
    EXPECT_EQ(rows[2], &second);
    EXPECT_TRUE(index.Find("").empty());
    EXPECT_TRUE(KeyIndex().Find("DL").empty());
}

// Each alias row is joined to the entity it names: the first C_List row of
// its CID (ASCII case ignored) when that row has a number, else none.
TEST(LookupTables, RowsAreJoinedToTheFirstCountryRowOfTheirCid) {
    const LookupTables tables = InMemoryTables(
        {AliasTable({{"A", "k"}, {"B", "EE"}, {"C", std::monostate{}}, {"D", "ZZ"}, {"E", "NN"}}),
         CountryTable({{"K", 291, "United States"}, {"k", 6, "Alaska"}, {"EE", std::monostate{}, "No number"},
                       {"ee", 281, "Spain"}, {std::monostate{}, 1, "No CID"}, {"NN", 7, std::monostate{}}})});
    const auto a = tables.AliasRows("a");
    ASSERT_EQ(a.size(), 1u);
    ASSERT_NE(a[0], nullptr);
    EXPECT_EQ(a[0]->number, "291");
    EXPECT_EQ(a[0]->name, "United States");
    for (const char* nowhere : {"B", "C", "D"}) {
        ASSERT_EQ(tables.AliasRows(nowhere).size(), 1u) << nowhere;
        EXPECT_EQ(tables.AliasRows(nowhere)[0], nullptr) << nowhere;
    }
    ASSERT_NE(tables.AliasRows("E")[0], nullptr);
    EXPECT_EQ(tables.AliasRows("E")[0]->name, "");  // a NULL name
    EXPECT_EQ(tables.AliasRowCount(), 5u);
    EXPECT_EQ(tables.CountryRowCount(), 6u);
    EXPECT_TRUE(tables.ExactRows("A").empty());
}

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
            ADD_FAILURE() << "no error for: " << c.message;
        } catch (const DatabaseError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace kestrane::lookup
