// How table History decides a call's entity at a contact's moment, on small
// tables built in memory; the entity history that make-lookup ships is
// checked against real dates in tests/cli/LookupCommandTest.cpp.
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "DatabaseError.h"
#include "DxccResolver.h"
#include "InMemoryLookup.h"
#include "LookupFixture.h"
#include "TestName.h"

namespace kestrane::testing {
namespace {

constexpr std::monostate kOpen;

const std::vector<CountryRow> kCountries = {
    {"DL", 230, "Germany"},  {"OK", 503, "Czech Republic"}, {"PJ2", 517, "Curacao"}, {"KH5", 197, "Palmyra"},
    {"4O", 514, "Montenegro"}, {"K", 291, "United States"}, {"Z6", 522, "Kosovo"},
};
const std::vector<AliasRow> kAliases = {{"DL", "DL"},   {"Y2", "DL"}, {"OK", "OK"}, {"OL", "OK"}, {"PJ2", "PJ2"},
                                        {"KH5", "KH5"}, {"4O", "4O"}, {"K", "K"},   {"W", "K"},   {"Z6", "Z6"}};
const std::vector<HistoryRow> kHistory = {
    {"Y2", 229, "German Democratic Republic", "197309170000", "199010030000"},
    // Made up: a longer prefix whose time ends before a shorter one's.
    {"Y21", 777, "Made-up entity", "198001010000", "198501010000"},
    // Every call of today's Czech Republic, its exact calls included.
    {"@503", 218, "Czechoslovakia", kOpen, "199301010000"},
    {"PJ2", 85, "Netherlands Antilles", kOpen, "201010100400"},
    // Kosovo's calls counted for no entity before it began.
    {"@522", 0, "-NONE-", kOpen, "201801210000"},
    // A longer prefix with a time of its own, within a shorter one's.
    {"KH5K", 134, "Kingman Reef", kOpen, "201603290000"},
    {"4O", 296, "Serbia and Montenegro", kOpen, "200606280000"},
    // A row that has begun and never ends: today's lists already say so.
    {"K", 999, "Open-ended", "202001010000", kOpen},
};

lookup::LookupTables Tables(bool withHistory) {
    std::vector<jet::Table> tables = {AliasTable(kAliases), CountryTable(kCountries),
                                      ExactTable({{"4O3A", "4O"}, {"OM9XX", "OK"}})};
    if (withHistory) tables.push_back(HistoryTable(kHistory));
    return InMemoryTables(tables);
}

struct DatedCase {
    std::string label;
    std::string call;
    QsoMoment when;
    std::string number;  // with table History
    std::string name;
};

void PrintTo(const DatedCase& c, std::ostream* out) { *out << c.label; }

class DatedResolving : public ::testing::TestWithParam<DatedCase> {};

TEST_P(DatedResolving, HistoryDecidesWhereARowCoversTheMoment) {
    const DatedCase& c = GetParam();
    const lookup::LookupTables tables = Tables(true);
    const DxccAnswer found = ResolveDxcc(tables, c.call, c.when);
    EXPECT_EQ(found.number, c.number);
    EXPECT_EQ(found.name, c.name);
    EXPECT_EQ(found.problem, "");
}

TEST_P(DatedResolving, WithoutHistoryEveryMomentIsToday) {
    const DatedCase& c = GetParam();
    const lookup::LookupTables tables = Tables(false);
    const DxccAnswer today = ResolveDxcc(tables, c.call, kToday);
    const DxccAnswer found = ResolveDxcc(tables, c.call, c.when);
    EXPECT_EQ(found.number, today.number);
    EXPECT_EQ(found.problem, today.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, DatedResolving,
    ::testing::Values(
        DatedCase{"GdrFirstDay", "Y22ABC", 197309170000, "229", "German Democratic Republic"},
        DatedCase{"LongestCoveringPrefix", "Y21ABC", 198201010000, "777", "Made-up entity"},
        DatedCase{"LongerPrefixPastShorterCovers", "Y21ABC", 198901010000, "229", "German Democratic Republic"},
        DatedCase{"GdrLastMinute", "Y21ABC", 199010022359, "229", "German Democratic Republic"},
        DatedCase{"GdrEndedBeforeItsRow", "Y21ABC", 197309162359, "230", "Germany"},
        DatedCase{"GdrEnded", "Y21ABC", 199010030000, "230", "Germany"},
        DatedCase{"OpenStart", "OK1ABC", 195001010000, "218", "Czechoslovakia"},
        DatedCase{"LastDayOfCzechoslovakia", "ok1abc", 199212312359, "218", "Czechoslovakia"},
        DatedCase{"CzechRepublic", "OK1ABC", 199301010000, "503", "Czech Republic"},
        DatedCase{"EntityRowCoversEveryPrefix", "OL5A", 199001010000, "218", "Czechoslovakia"},
        DatedCase{"EntityRowCoversExactCalls", "OM9XX", 199001010000, "218", "Czechoslovakia"},
        DatedCase{"EntityRowAfterPortableSide", "OK/DL1ABC", 199001010000, "218", "Czechoslovakia"},
        DatedCase{"MinuteBeforeTheChange", "PJ2T", 201010100359, "85", "Netherlands Antilles"},
        DatedCase{"MinuteOfTheChange", "PJ2T", 201010100400, "517", "Curacao"},
        DatedCase{"LongerPrefixCovers", "KH5K", 201001010000, "134", "Kingman Reef"},
        DatedCase{"LongerPrefixEndedShorterIsToday", "KH5K", 201603290000, "197", "Palmyra"},
        DatedCase{"ShorterPrefixNotInHistory", "KH5AB", 201001010000, "197", "Palmyra"},
        DatedCase{"HistoryBeforeTodaysExactCall", "4O3A", 200501010000, "296", "Serbia and Montenegro"},
        DatedCase{"TodaysExactCallAfterwards", "4O3A", 200606280000, "514", "Montenegro"},
        DatedCase{"PortableSideNamesTheCountry", "Y2/DL1ABC", 198906010000, "229", "German Democratic Republic"},
        DatedCase{"PortableSuffixIgnored", "OK1ABC/P", 199001010000, "218", "Czechoslovakia"},
        DatedCase{"BackslashIsASlash", "Y2\\DL1ABC", 198906010000, "229", "German Democratic Republic"},
        DatedCase{"OtherCallsUnchanged", "DL1ABC", 198906010000, "230", "Germany"}),
    [](const auto& info) { return info.param.label; });

TEST(DatedResolvingToday, NeverAsksHistoryAndAskingItForLaterFindsOpenRows) {
    const lookup::LookupTables tables = Tables(true);
    EXPECT_EQ(ResolveDxcc(tables, "W1AW", kToday).number, "291");
    EXPECT_EQ(ResolveDxcc(tables, "W1AW", 202501010000).number, "291");  // no row for W
    EXPECT_EQ(ResolveDxcc(tables, "K1ABC", 202501010000).number, "999");
    EXPECT_EQ(ResolveDxcc(tables, "K1ABC", kToday).number, "291");
}

TEST(DatedResolvingToday, ACallOfNoEntityThenIsReportedAsOneWithoutACountry) {
    const lookup::LookupTables tables = Tables(true);
    const DxccAnswer before = ResolveDxcc(tables, "Z60A", 201801202359);
    EXPECT_EQ(before.number, "");
    EXPECT_EQ(before.problem, "Could not find country for Z60A");
    EXPECT_EQ(ResolveDxcc(tables, "Z60A", 201801210000).number, "522");
}

TEST(DatedResolvingToday, MobileAtSeaAndUndecidableCallsKeepTheirAnswers) {
    const lookup::LookupTables tables = Tables(true);
    const DxccAnswer atSea = ResolveDxcc(tables, "Y21ABC/MM", 198901010000);
    EXPECT_EQ(atSea.number, "");
    EXPECT_EQ(atSea.problem, "");
    EXPECT_EQ(ResolveDxcc(tables, "Y21/OK1", 198901010000).problem, "Could not determine which part of Y21/OK1 to use.");
}

TEST(DatedResolvingToday, AHistoryMomentThatIsNoneFailsTheOpen) {
    for (const char* moment : {"1990100", "199013010000", "19901003000x", "199010032400"}) {
        const jet::Table history = HistoryTable({{"Y2", 229, "GDR", kOpen, moment}});
        EXPECT_THROW(InMemoryTables({AliasTable(kAliases), CountryTable(kCountries), history}), lookup::DatabaseError)
            << moment;
    }
}

}  // namespace
}  // namespace kestrane::testing
