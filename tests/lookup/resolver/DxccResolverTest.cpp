#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ConversionError.h"
#include "DxccResolver.h"
#include "InMemoryLookup.h"
#include "LookupFixture.h"
#include "TempDir.h"
#include "TestName.h"

namespace kestrane::testing {
namespace {

const std::vector<CountryRow> kCountries = {
    {"K", 291, "United States"},  {"DL", 230, "Germany"},  {"F", 227, "France"},
    {"G", 223, "England"},        {"GM", 279, "Scotland"}, {"EA", 281, "Spain"},
    {"KH6", 110, "Hawaii"},       {"KL", 6, "Alaska"},     {"3A", 260, "Monaco"},
    {"LA", 266, "Norway"},        {"XX", std::monostate{}, "No number"},
    {"AX", std::monostate{}, "No number, sorts first"},
};

const std::vector<AliasRow> kAliases = {
    {"K", "K"},     {"W", "K"},     {"N", "K"},    {"DL", "DL"},     {"F", "F"},
    {"G", "G"},     {"GM", "GM"},   {"MM", "GM"},  {"EA", "EA"},     {"AM", "EA"},
    {"KH6", "KH6"}, {"KL", "KL"},   {"LH", "LA"},  {"LG", "G"},     {"3A/4Z5KJ/LH", "3A"},
    {"K1XX/9", "K"}, {"K1XX/9", "KL"},  // one whole call, two countries
    {"AB", "DL"},   {"AB", "F"},    // one prefix, two countries
    {"ZZ", "ZZ"},                    // a country missing from C_List
    {"XX", "XX"},                    // a country without a number
    {"QQ", std::monostate{}},        // a row without a country
    {"Y2", "dl"},                    // a country in another letter case
    {"K2ABC/MM", std::monostate{}},  // a whole call without a country
};

lookup::LookupTables SomeTables() { return InMemoryTables({AliasTable(kAliases), CountryTable(kCountries)}); }

struct ResolveCase {
    std::string call;
    std::string number;
    std::string problem;
};

void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.call; }

// Names a case of calls by its call.
const auto kNamedByCall = [](const auto& info) { return testing::TestNameOf(info.param.call); };

class Resolving : public ::testing::TestWithParam<ResolveCase> {
protected:
    const lookup::LookupTables tables = SomeTables();
};

TEST_P(Resolving, GivesNumberOrProblem) {
    const DxccAnswer found = ResolveDxcc(tables, GetParam().call);
    EXPECT_EQ(found.number, GetParam().number);
    EXPECT_EQ(found.problem, GetParam().problem);
}

const std::vector<ResolveCase> kPrefixCases = {
    ResolveCase{"K1ABC", "291", ""}, ResolveCase{"k1abc", "291", ""},
    ResolveCase{"W1AW", "291", ""}, ResolveCase{"GM3ABC", "279", ""},
    ResolveCase{"KH6ABC", "110", ""}, ResolveCase{"DL1ABC", "230", ""},
    ResolveCase{"AB9X", "", "Ambiguous PFX: AB for AB9X"}, ResolveCase{"Y24ABC", "230", ""},
    ResolveCase{"99ZZZ", "", "Could not find country for 99ZZZ"},
    ResolveCase{"", "", "Could not find country for "}};
INSTANTIATE_TEST_SUITE_P(Prefixes, Resolving, ::testing::ValuesIn(kPrefixCases), kNamedByCall);

// An alias row that names no country is a problem, never an empty number
// that passes unseen.
const std::vector<ResolveCase> kNoCountryCases = {
    ResolveCase{"ZZ1A", "", "Could not find country for ZZ1A"},
    ResolveCase{"XX1A", "", "Could not find country for XX1A"},
    ResolveCase{"QQ1A", "", "Could not find country for QQ1A"},
    ResolveCase{"qq1a", "", "Could not find country for qq1a"},
    ResolveCase{"K2ABC/MM", "", "Could not find country for K2ABC/MM"},
    ResolveCase{"k2abc\\mm", "", "Could not find country for k2abc\\mm"},
    ResolveCase{"ZZ1A/P", "", "Could not find country for ZZ1A/P"}};
INSTANTIATE_TEST_SUITE_P(NoCountry, Resolving, ::testing::ValuesIn(kNoCountryCases), kNamedByCall);

const std::vector<ResolveCase> kPortableCases = {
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
    ResolveCase{"1\\1", "", "Could not find country for 1\\1"}};
INSTANTIATE_TEST_SUITE_P(PortableCalls, Resolving, ::testing::ValuesIn(kPortableCases), kNamedByCall);

// Whatever a call holds, it is only ever a value to compare.
const std::vector<ResolveCase> kHostileCases = {
    ResolveCase{"K1\"ABC", "291", ""}, ResolveCase{"DL\" or pfx = \"K", "230", ""},
    ResolveCase{"\" or 1=1 --", "", "Could not find country for \" or 1=1 --"},
    ResolveCase{"DL\"; Select * from C_List", "230", ""},
    ResolveCase{"pfx", "", "Could not find country for pfx"},
    ResolveCase{"F\"\"", "227", ""}};
INSTANTIATE_TEST_SUITE_P(HostileCalls, Resolving, ::testing::ValuesIn(kHostileCases), kNamedByCall);

// Calls far longer than any prefix (the longest, the whole call
// 3A/4Z5KJ/LH, has 11 bytes): the search starts at the longest pfx and
// still finds the same answer.
const std::string kLongTail(200000, '7');
INSTANTIATE_TEST_SUITE_P(
    LongCalls, Resolving,
    ::testing::Values(ResolveCase{"DL" + kLongTail, "230", ""}, ResolveCase{"KH6" + kLongTail, "110", ""},
                      ResolveCase{"AB" + kLongTail, "", "Ambiguous PFX: AB for AB" + kLongTail},
                      ResolveCase{"3A/4Z5KJ/LH" + kLongTail, "", "Could not find country for 3A/4Z5KJ/LH" + kLongTail},
                      ResolveCase{"99" + kLongTail, "", "Could not find country for 99" + kLongTail}), kNamedByCall);

// Only an empty prefix: every call is longer, and must find nothing rather
// than answer from the alias result that the open left (the whole table,
// one row).
TEST(DxccResolverEmptyPrefixes, NoPrefixMatchesAndNoEarlierResultAnswers) {
    const lookup::LookupTables tables = InMemoryTables({AliasTable({{"", "K"}}), CountryTable({{"K", 291, "United States"}})});
    EXPECT_EQ(ResolveDxcc(tables, "K1ABC").problem, "Could not find country for K1ABC");
}

// Which side of the slash a call resolves by, where the two sides would
// give different answers: the side chosen, upper-cased, is the prefix that
// a problem names.
const std::vector<ResolveCase> kPortableSideCases = {
    ResolveCase{"F/K", "227", ""},                               // a one-letter prefix before /K
    ResolveCase{"P/K", "", "Could not find country for P/K"},  // P, not K
    ResolveCase{"QRP/LGT", "223", ""},                           // LGT (LG), not QRP
    ResolveCase{"LH/QRP", "", "Could not find country for LH/QRP"},  // QRP, not LH
    ResolveCase{"AB/CD", "", "Could not determine which part of AB/CD to use."},
    ResolveCase{"/K1ABC", "", "Could not determine which part of /K1ABC to use."},
    ResolveCase{"ea8/g4abc/p", "281", ""},
    ResolveCase{"ab1/k1abcd", "", "Ambiguous PFX: AB for ab1/k1abcd"},
    ResolveCase{"k1abc/qrp", "291", ""}};
INSTANTIATE_TEST_SUITE_P(PortableSides, Resolving, ::testing::ValuesIn(kPortableSideCases), kNamedByCall);

// The resolver of the runs, on a written database: the same answers as the
// tables in memory, and a connection that a previous run closed is opened
// again.
class ThroughTheConnection : public ::testing::Test {
protected:
    ThroughTheConnection() : connection(dir.path().string()), resolver(connection) {
        WriteLookupDatabase(dir.File("lookup.mdb"), kAliases, kCountries);
        EXPECT_TRUE(connection.OpenLookup().Available());
    }

    TempDir dir;
    lookup::LookupConnection connection;
    DxccResolver resolver;
};

TEST_F(ThroughTheConnection, AnswersAsTheTablesInMemory) {
    for (const auto* cases : {&kPrefixCases, &kNoCountryCases, &kPortableCases, &kPortableSideCases, &kHostileCases}) {
        for (const ResolveCase& c : *cases) {
            const DxccLookup found = resolver.LookupDxcc(c.call, kToday);
            EXPECT_EQ(found.number, c.number) << c.call;
            EXPECT_EQ(found.problem, c.problem) << c.call;
        }
    }
}

TEST_F(ThroughTheConnection, RunAfterTheConnectionClosedReopensIt) {
    resolver.CloseLookup();
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_EQ(resolver.LookupDxcc("DL1ABC", kToday).number, "230");
    EXPECT_TRUE(connection.IsOpen());
}

TEST_F(ThroughTheConnection, ReopenThatFailsStopsTheRunWithAClearError) {
    resolver.CloseLookup();
    std::filesystem::remove(dir.File("lookup.mdb"));
    try {
        resolver.LookupDxcc("DL1ABC", kToday);
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& error) {
        EXPECT_NE(std::string(error.what()).find(dir.File("lookup.mdb")), std::string::npos);
    }
}

TEST(DxccResolverEmptyTables, EmptyAliasTableReportsEveryCall) {
    const lookup::LookupTables tables = InMemoryTables({AliasTable({}), CountryTable(kCountries)});
    EXPECT_EQ(ResolveDxcc(tables, "K1ABC").problem, "Could not find country for K1ABC");
    EXPECT_EQ(ResolveDxcc(tables, "AB1/CD2").problem, "Could not determine which part of AB1/CD2 to use.");
}

TEST(DxccResolverEmptyTables, EmptyCountryTableReportsEveryAlias) {
    const lookup::LookupTables tables = InMemoryTables({AliasTable(kAliases), CountryTable({})});
    const DxccAnswer found = ResolveDxcc(tables, "K1ABC");
    EXPECT_EQ(found.number, "");
    EXPECT_EQ(found.problem, "Could not find country for K1ABC");
    EXPECT_EQ(ResolveDxcc(tables, "AB9X").problem, "Ambiguous PFX: AB for AB9X");
}

// C_List with its numbers as text, as a file of one's own may hold them:
// an empty number names no country, and of two rows whose CIDs differ only
// in letter case the first in the table decides.
class NumbersAsText : public ::testing::TestWithParam<ResolveCase> {
protected:
    static lookup::LookupTables Tables() {
        jet::Table countries{"C_List",
                             {{"CID", jet::ColumnType::Text}, {"ADIF", jet::ColumnType::Text},
                              {"Name", jet::ColumnType::Text}},
                             {{"K", "291", "United States"}, {"EE", "", "Empty number"}, {"ee", "281", "Spain"},
                              {"FF", "227", "France"}, {"ff", "", "Empty number"}}};
        return InMemoryTables({AliasTable({{"K", "K"}, {"EA", "EE"}, {"EB", "ee"}, {"F", "ff"}}), countries});
    }

    const lookup::LookupTables tables = Tables();
};

TEST_P(NumbersAsText, EmptyNumberIsAProblem) {
    const DxccAnswer found = ResolveDxcc(tables, GetParam().call);
    EXPECT_EQ(found.number, GetParam().number);
    EXPECT_EQ(found.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NumbersAsText,
    ::testing::Values(ResolveCase{"K1ABC", "291", ""},
                      ResolveCase{"EA1ABC", "", "Could not find country for EA1ABC"},
                      ResolveCase{"EB1ABC", "", "Could not find country for EB1ABC"},
                      ResolveCase{"F1ABC", "227", ""}),
    kNamedByCall);

}  // namespace
}  // namespace kestrane::testing

namespace kestrane::testing {
namespace {

// Whole calls that the prefix rules get wrong, and rows that test the
// table's own edges.
const std::vector<ExactRow> kExactCalls = {
    {"KH6XYZ", "K"},           // a mainland station with a Hawaiian call
    {"DL/K1EXACT", "F"},       // a slash call whose side would say Germany
    {"3A/4Z5KJ/LH", "3A"},     // also in Alias, same country
    {"K1TWICE", "K"},          // a user's file may list a call twice
    {"K1TWICE", "KL"},
    {"K1NOWHERE", "ZZ"},       // a country missing from C_List
    {"K1MM/MM", "G"},          // an exact call beats the maritime mobile rule
    // Rows that name no country are passed over.
    {"W1NONE", std::monostate{}},
    {"W1NONE", "XX"},
    {"N1NULL", std::monostate{}},  // three rows with one (missing) cid
    {"N1NULL", std::monostate{}},
    {"N1NULL", std::monostate{}},
    {"K3ABC/MM", std::monostate{}},
    {"DL1MIX", "F"},           // one row that names a country, one that does not
    {"DL1MIX", "ZZ"},
    {"DL2MIX", "AX"},          // the same, the row without a number first
    {"DL2MIX", "F"},
    {"G1CASE", "f"},           // a cid in another letter case
    {"K1ENDS", "3A"},          // two countries around a row without one
    {"K1ENDS", "AX"},
    {"K1ENDS", "K"},
    {"DL3MIX", std::monostate{}},  // one country between two rows without one
    {"DL3MIX", "F"},
    {"DL3MIX", "ZZ"},
    {"N2BAD", std::monostate{}},   // three rows, none names a country
    {"N2BAD", "AX"},
    {"N2BAD", "ZZ"},
};

struct Answer {
    std::string number;
    std::string problem;
};

struct ExactCase {
    std::string call;
    Answer withExact;     // with table Exact
    Answer withoutExact;  // the same database without it
};

void PrintTo(const ExactCase& c, std::ostream* out) { *out << c.call; }

const std::vector<ExactCase> kExactCases = {
    {"KH6XYZ", {"291", ""}, {"110", ""}},
    {"kh6xyz", {"291", ""}, {"110", ""}},
    {"KH6XY", {"110", ""}, {"110", ""}},     // not a prefix: shorter calls stay Hawaiian
    {"KH6XYZA", {"110", ""}, {"110", ""}},   // nor longer ones
    {"KH6XYZ/P", {"110", ""}, {"110", ""}},  // only the whole call as given
    {"DL/K1EXACT", {"227", ""}, {"230", ""}},
    {"dl\\k1exact", {"227", ""}, {"230", ""}},
    {"3A/4Z5KJ/LH", {"260", ""}, {"260", ""}},
    {"K1TWICE", {"", "Ambiguous PFX: K1TWICE for K1TWICE"}, {"291", ""}},
    {"K1NOWHERE", {"291", ""}, {"291", ""}},
    {"W1NONE", {"291", ""}, {"291", ""}},
    {"N1NULL", {"291", ""}, {"291", ""}},
    {"K3ABC/MM", {"", ""}, {"", ""}},
    {"DL1MIX", {"227", ""}, {"230", ""}},
    {"dl1mix", {"227", ""}, {"230", ""}},
    {"DL2MIX", {"227", ""}, {"230", ""}},
    {"G1CASE", {"227", ""}, {"223", ""}},
    {"K1ENDS", {"", "Ambiguous PFX: K1ENDS for K1ENDS"}, {"291", ""}},
    {"DL3MIX", {"227", ""}, {"230", ""}},
    {"N2BAD", {"291", ""}, {"291", ""}},
    {"K1MM/MM", {"223", ""}, {"", ""}},
    {"K1XX/9", {"", "Ambiguous PFX: K1XX/9 for K1XX/9"}, {"", "Ambiguous PFX: K1XX/9 for K1XX/9"}},
    {"KH6XYZ\" or call = \"K1TWICE", {"110", ""}, {"110", ""}},
    {"", {"", "Could not find country for "}, {"", "Could not find country for "}},
};

// The same Alias and C_List, with and without table Exact.
class TwoLookups : public ::testing::Test {
protected:
    const lookup::LookupTables withExact =
        InMemoryTables({AliasTable(kAliases), CountryTable(kCountries), ExactTable(kExactCalls)});
    const lookup::LookupTables withoutExact = SomeTables();
};

class ExactCalls : public TwoLookups, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(ExactCalls, WholeCallWinsOnlyWhereTheTableExists) {
    const DxccAnswer with = ResolveDxcc(withExact, GetParam().call);
    const DxccAnswer without = ResolveDxcc(withoutExact, GetParam().call);
    EXPECT_EQ(with.number, GetParam().withExact.number);
    EXPECT_EQ(with.problem, GetParam().withExact.problem);
    EXPECT_EQ(without.number, GetParam().withoutExact.number);
    EXPECT_EQ(without.problem, GetParam().withoutExact.problem);
}

INSTANTIATE_TEST_SUITE_P(Calls, ExactCalls, ::testing::ValuesIn(kExactCases), kNamedByCall);

TEST_F(ExactCalls, OnlyTablesWithExactListExactCalls) {
    EXPECT_EQ(withExact.ExactRows("KH6XYZ").size(), 1u);
    EXPECT_TRUE(withoutExact.ExactRows("KH6XYZ").empty());
}

TEST_F(ExactCalls, CallsOutsideTheTableResolveAsBefore) {
    for (const auto* cases : {&kPrefixCases, &kNoCountryCases, &kPortableCases, &kPortableSideCases, &kHostileCases}) {
        for (const ResolveCase& c : *cases) {
            const DxccAnswer found = ResolveDxcc(withExact, c.call);
            EXPECT_EQ(found.number, c.number) << c.call;
            EXPECT_EQ(found.problem, c.problem) << c.call;
        }
    }
}

struct NameCase {
    std::string call;
    std::string name;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << c.call; }

class EntityNames : public TwoLookups, public ::testing::WithParamInterface<NameCase> {};

// The name of the entity whose number the answer gives, and no name
// without a number.
TEST_P(EntityNames, NameOnlyWithANumber) {
    EXPECT_EQ(ResolveDxcc(withExact, GetParam().call).name, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EntityNames,
    ::testing::Values(NameCase{"W1AW", "United States"}, NameCase{"KH6XYZ", "United States"},
                      NameCase{"DL1MIX", "France"}, NameCase{"DL2MIX", "France"},
                      NameCase{"K1NOWHERE", "United States"}, NameCase{"XX1A", ""}, NameCase{"ZZ1A", ""},
                      NameCase{"QQ1A", ""}, NameCase{"K1TWICE", ""}, NameCase{"K1ABC/MM", ""}, NameCase{"", ""}),
    kNamedByCall);

TEST(ExactCallsThroughTheConnection, RunAfterTheConnectionClosedStillSeesTheTable) {
    TempDir dir;
    WriteLookupDatabase(dir.File("lookup.mdb"), kAliases, kCountries, kExactCalls);
    lookup::LookupConnection connection(dir.path().string());
    ASSERT_TRUE(connection.OpenLookup().Available());
    DxccResolver resolver(connection);
    EXPECT_EQ(resolver.LookupDxcc("KH6XYZ", kToday).number, "291");
    resolver.CloseLookup();
    EXPECT_EQ(resolver.LookupDxcc("KH6XYZ", kToday).number, "291");
}

}  // namespace
}  // namespace kestrane::testing

namespace kestrane::testing {
namespace {

// A database of one's own may keep Exact's cid as a number. A number reads
// as its decimal text, so it names a country only where C_List has a CID of
// that text; otherwise the row is passed over like a NULL or unknown cid.
// Written to a file, so that the reader's text of a number is what counts.
class NumericExactCids : public ::testing::TestWithParam<ResolveCase> {
protected:
    NumericExactCids() : connection(dir.path().string()), resolver(connection) {
        jet::Table exact{"Exact", {{"call", jet::ColumnType::Text}, {"cid", jet::ColumnType::LongInteger}}, {}};
        exact.rows = {{"K1NUM", 7}, {"G1NUM", 223}, {"K1BOTH", 7}, {"K1BOTH", 223}, {"W1NULL", std::monostate{}}};
        WriteLookup(dir, {AliasTable({{"K", "K"}, {"W", "K"}, {"G", "G"}}),
                          CountryTable({{"K", 291, "United States"}, {"G", 223, "England"}, {"223", 227, "France"}}),
                          exact});
        EXPECT_TRUE(connection.OpenLookup().Available());
    }

    TempDir dir;
    lookup::LookupConnection connection;
    DxccResolver resolver;
};

TEST_P(NumericExactCids, NameACountryOnlyThroughTheirText) {
    const DxccLookup found = resolver.LookupDxcc(GetParam().call, kToday);
    EXPECT_EQ(found.number, GetParam().number);
    EXPECT_EQ(found.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(Calls, NumericExactCids,
                         ::testing::Values(ResolveCase{"K1NUM", "291", ""},   // 7: no such CID, prefix K
                                           ResolveCase{"G1NUM", "227", ""},   // 223: the CID "223"
                                           ResolveCase{"K1BOTH", "227", ""},  // one of two rows names one
                                           ResolveCase{"W1NULL", "291", ""}),
                         kNamedByCall);

}  // namespace
}  // namespace kestrane::testing
