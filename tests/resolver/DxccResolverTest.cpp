/*
 * Checks how a call is turned into a country number or a problem text. Each database test writes a
 * small lookup file into its own temporary folder, opens a connection on that folder and asks a
 * resolver that works through the connection. Most cases share the alias and country rows below,
 * and the parameterized suites list calls with the expected number and problem. Further tests
 * cover empty tables, a closed connection and the choice of a part in a portable call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ConversionError.h"
#include "DxccResolver.h"
#include "LookupFixture.h"
#include "PortablePart.h"
#include "TempDir.h"

namespace kestrane::testing {
namespace {

// The first field is the key that the alias rows refer to, the second the number the resolver
// returns as text.
const std::vector<CountryRow> kCountries = {
    {"K", 291, "United States"},  {"DL", 230, "Germany"},  {"F", 227, "France"},
    {"G", 223, "England"},        {"GM", 279, "Scotland"}, {"EA", 281, "Spain"},
    {"KH6", 110, "Hawaii"},       {"KL", 6, "Alaska"},     {"3A", 260, "Monaco"},
    {"LA", 266, "Norway"},        {"XX", std::monostate{}, "No number"},
};

// Several rows exist to catch a wrong choice. GM next to G shows that the longest prefix wins:
// GM3ABC gives 279, not 223. LH leads to Norway, yet W9VSA/LH must give 291. MM and AM lead to
// Scotland and Spain, yet K1ABC/MM and G4ABC/am must give no number.
const std::vector<AliasRow> kAliases = {
    {"K", "K"},     {"W", "K"},     {"N", "K"},    {"DL", "DL"},     {"F", "F"},
    {"G", "G"},     {"GM", "GM"},   {"MM", "GM"},  {"EA", "EA"},     {"AM", "EA"},
    {"KH6", "KH6"}, {"KL", "KL"},   {"LH", "LA"},  {"3A/4Z5KJ/LH", "3A"},
    {"K1XX/9", "K"}, {"K1XX/9", "KL"},  // one whole call, two countries
    {"AB", "DL"},   {"AB", "F"},    // one prefix, two countries
    {"ZZ", "ZZ"},                    // a country missing from C_List
    {"XX", "XX"},                    // a country without a number
    {"QQ", std::monostate{}},        // a row without a country
};

class DxccResolverTest : public ::testing::Test {
protected:
    // The connection is built before the file exists; only OpenLookup, called after the file is
    // written, needs it. The check is an EXPECT because GoogleTest's fatal assertions cannot be
    // used in a constructor.
    DxccResolverTest() : connection(dir.path().string()), resolver(connection) {
        WriteLookupDatabase(dir.File("lookup.mdb"), kAliases, kCountries);
        EXPECT_TRUE(connection.OpenLookup().Available());
    }

    // The order of these members matters: the connection needs the folder's path and the resolver
    // needs the connection. Destruction runs the other way round, so the resolver goes first and
    // the folder last.
    TempDir dir;
    lookup::LookupConnection connection;
    DxccResolver resolver;
};

// An empty number with an empty problem is a valid outcome: the call was handled, but there is no
// number to give.
struct ResolveCase {
    std::string call;
    std::string number;
    std::string problem;
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.call; }

class Resolving : public DxccResolverTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(Resolving, GivesNumberOrProblem) {
    const DxccLookup found = resolver.LookupDxcc(GetParam().call);
    EXPECT_EQ(found.number, GetParam().number);
    EXPECT_EQ(found.problem, GetParam().problem);
}

// Lower case must not change the answer. AB9X is ambiguous because AB has rows for both DL and F.
// ZZ1A, XX1A and QQ1A each match an alias that leads to no number, which is not reported as a
// problem. The empty call is reported like an unknown one, so its message ends in a space.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, Resolving,
    ::testing::Values(ResolveCase{"K1ABC", "291", ""}, ResolveCase{"k1abc", "291", ""},
                      ResolveCase{"W1AW", "291", ""}, ResolveCase{"GM3ABC", "279", ""},
                      ResolveCase{"KH6ABC", "110", ""}, ResolveCase{"DL1ABC", "230", ""},
                      ResolveCase{"AB9X", "", "Ambiguous PFX: AB for AB9X"},
                      ResolveCase{"ZZ1A", "", ""}, ResolveCase{"XX1A", "", ""}, ResolveCase{"QQ1A", "", ""},
                      ResolveCase{"99ZZZ", "", "Could not find country for 99ZZZ"},
                      ResolveCase{"", "", "Could not find country for "}));

// A whole call listed as an alias beats its parts: 3A/4Z5KJ/LH gives 260, and K1XX/9, listed
// twice, is ambiguous as a whole. Backslashes count as slashes, so AB1\CD2 is reported as AB1/CD2,
// whereas the message for 1\1 shows the call as it was given.
INSTANTIATE_TEST_SUITE_P(
    PortableCalls, Resolving,
    ::testing::Values(
        ResolveCase{"K1ABC/P", "291", ""}, ResolveCase{"K1ABC/QRP", "291", ""},
        ResolveCase{"K1ABC/QRPP", "291", ""}, ResolveCase{"QRP/K1ABC", "291", ""},
        ResolveCase{"DL/K1ABC", "230", ""}, ResolveCase{"K1ABC/DL", "230", ""},
        ResolveCase{"dl/k1abc", "230", ""}, ResolveCase{"DL/K1ABC/P", "230", ""},
        ResolveCase{"W/K", "291", ""}, ResolveCase{"F/DL1ABC", "227", ""},
        ResolveCase{"W9VSA/LH", "291", ""}, ResolveCase{"EA8/G4ABC/LGT", "281", ""},
        ResolveCase{"K1ABC/MM", "", ""}, ResolveCase{"G4ABC/am", "", ""},
        ResolveCase{"3A/4Z5KJ/LH", "260", ""}, ResolveCase{"3a\\4z5kj\\lh", "260", ""},
        ResolveCase{"K1XX/9", "", "Ambiguous PFX: K1XX/9 for K1XX/9"},
        ResolveCase{"AB1/CD2", "", "Could not determine which part of AB1/CD2 to use."},
        ResolveCase{"AB1\\CD2", "", "Could not determine which part of AB1/CD2 to use."},
        ResolveCase{"K1ABC/", "", "Could not determine which part of K1ABC/ to use."},
        ResolveCase{"1\\1", "", "Could not find country for 1\\1"}));

// Whatever a call holds, it is only ever a value to compare.
INSTANTIATE_TEST_SUITE_P(
    HostileCalls, Resolving,
    ::testing::Values(ResolveCase{"K1\"ABC", "291", ""}, ResolveCase{"DL\" or pfx = \"K", "230", ""},
                      ResolveCase{"\" or 1=1 --", "", "Could not find country for \" or 1=1 --"},
                      ResolveCase{"DL\"; Select * from C_List", "230", ""},
                      ResolveCase{"pfx", "", "Could not find country for pfx"},
                      ResolveCase{"F\"\"", "227", ""}));

// Calls far longer than any prefix (the longest, the whole call
// 3A/4Z5KJ/LH, has 11 bytes): the search starts at the longest pfx and
// still finds the same answer.
const std::string kLongTail(200000, '7');
// The DL call has 200002 characters and must still come down to the two-character prefix. The 3A
// case finds nothing because its alias is a whole call that added characters no longer match, and
// no shorter alias begins with 3.
INSTANTIATE_TEST_SUITE_P(
    LongCalls, Resolving,
    ::testing::Values(ResolveCase{"DL" + kLongTail, "230", ""}, ResolveCase{"KH6" + kLongTail, "110", ""},
                      ResolveCase{"AB" + kLongTail, "", "Ambiguous PFX: AB for AB" + kLongTail},
                      ResolveCase{"3A/4Z5KJ/LH" + kLongTail, "", "Could not find country for 3A/4Z5KJ/LH" + kLongTail},
                      ResolveCase{"99" + kLongTail, "", "Could not find country for 99" + kLongTail}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// Only an empty prefix: every call is longer, and must find nothing rather
// than answer from the alias result that the open left (the whole table,
// one row).
TEST(DxccResolverEmptyPrefixes, NoPrefixMatchesAndNoEarlierResultAnswers) {
    TempDir dir;
    WriteLookupDatabase(dir.File("lookup.mdb"), {{"", "K"}}, {{"K", 291, "United States"}});
    lookup::LookupConnection connection(dir.path().string());
    // Fatal, since a lookup that failed to open would make the check below meaningless.
    ASSERT_TRUE(connection.OpenLookup().Available());
    DxccResolver resolver(connection);
    EXPECT_EQ(resolver.LookupDxcc("K1ABC").problem, "Could not find country for K1ABC");
}

// An empty result means that no part could be chosen, as for AB/CD or a call with an empty part.
// The result is in upper case whatever the input: ea8/g4abc/p gives EA8. W/K and P/K show the left
// side chosen between two single letters.
TEST(PortablePart, ChoosesTheSideThatNamesTheCountry) {
    EXPECT_EQ(ChoosePortablePart("K1ABC/P"), "K1ABC");
    EXPECT_EQ(ChoosePortablePart("W/K"), "W");
    EXPECT_EQ(ChoosePortablePart("P/K"), "P");
    EXPECT_EQ(ChoosePortablePart("QRP/LGT"), "LGT");
    EXPECT_EQ(ChoosePortablePart("LH/QRP"), "QRP");
    EXPECT_EQ(ChoosePortablePart("AB/CD"), "");
    EXPECT_EQ(ChoosePortablePart("/K1ABC"), "");
    EXPECT_EQ(ChoosePortablePart("ea8/g4abc/p"), "EA8");
}

// Closing leaves the database object empty, and the next lookup opens it again without a call to
// OpenLookup.
TEST_F(DxccResolverTest, RunAfterTheConnectionClosedReopensIt) {
    resolver.CloseLookup();
    EXPECT_TRUE(connection.Db().IsEmpty());
    EXPECT_EQ(resolver.LookupDxcc("DL1ABC").number, "230");
    EXPECT_FALSE(connection.Db().IsEmpty());
}

TEST_F(DxccResolverTest, ReopenThatFailsStopsTheRunWithAClearError) {
    resolver.CloseLookup();
    // Removed after closing, so that the lookup has to open the file again and cannot answer from
    // an open connection.
    std::filesystem::remove(dir.File("lookup.mdb"));
    try {
        resolver.LookupDxcc("DL1ABC");
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        // The message must contain the full path, so that the user can see which file is needed.
        EXPECT_NE(std::string(error.what()).find(dir.File("lookup.mdb")), std::string::npos);
    }
}

TEST(DxccResolverEmptyTables, EmptyAliasTableReportsEveryCall) {
    TempDir dir;
    WriteLookupDatabase(dir.File("lookup.mdb"), {}, kCountries);
    lookup::LookupConnection connection(dir.path().string());
    // An empty table gives its own status, but the connection remains usable for the lookups
    // below.
    EXPECT_EQ(connection.OpenLookup().status, lookup::LookupStatus::TableEmpty);
    DxccResolver resolver(connection);
    EXPECT_EQ(resolver.LookupDxcc("K1ABC").problem, "Could not find country for K1ABC");
    // Choosing a part does not depend on alias rows, so this problem is the same as with a full
    // table.
    EXPECT_EQ(resolver.LookupDxcc("AB1/CD2").problem, "Could not determine which part of AB1/CD2 to use.");
}

TEST(DxccResolverEmptyTables, EmptyCountryTableGivesNoNumberAndNoProblem) {
    TempDir dir;
    WriteLookupDatabase(dir.File("lookup.mdb"), kAliases, {});
    lookup::LookupConnection connection(dir.path().string());
    EXPECT_EQ(connection.OpenLookup().status, lookup::LookupStatus::TableEmpty);
    DxccResolver resolver(connection);
    // K is found among the aliases, but its country row is absent, which counts as no number
    // rather than as an unknown call.
    const DxccLookup found = resolver.LookupDxcc("K1ABC");
    EXPECT_EQ(found.number, "");
    EXPECT_EQ(found.problem, "");
    // The ambiguity shows in the alias rows alone, so it is reported even without any country.
    EXPECT_EQ(resolver.LookupDxcc("AB9X").problem, "Ambiguous PFX: AB for AB9X");
}

}  // namespace
}  // namespace kestrane::testing
