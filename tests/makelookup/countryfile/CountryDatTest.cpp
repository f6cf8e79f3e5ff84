/*
 * Checks that the text form and the CSV form of a country file parse to the same entities and
 * build the same lookup tables, first on a small pair of literals and then on the files that
 * Debian installs. The other tests cover telling the forms apart by content, CRLF line ends, and
 * the refusal of broken text with a message that names the line. The two literals must hold the
 * same entities in the same order, as the comparisons go index by index. The Debian tests read
 * fixed paths, so those files must be on the machine.
 */
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CountryFile.h"
#include "LookupDatabaseContent.h"

namespace kestrane::countryfile {
namespace {

// The same four entities in both forms: a prefix list over several lines,
// overrides of every kind, exact calls with and without a slash, a "*"
// entity and a prefix that two entities share.
constexpr const char* kTextForm =
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    AH6,KH6(31),=AH6K(5)[8],\n"
    "    =W1AW/KH6,=KH6/N0CALL<21/157>;\n"
    "United States of America: 05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    K,AH6,=KH6XYZ{NA},=N2NL/MM(7)~5.0~;\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9,=II0X;\n"
    "Italy:                    15:  28:  EU:   42.82:   -12.58:    -1.0:  I:\n"
    "    I,IT9,\n"
    "    =II0X;\n";

// The fields stand in another order than in the text form: primary prefix, name and number come
// first, and the continent comes before the two zones. Only this form carries the DXCC number,
// such as 110 for Hawaii.
constexpr const char* kCsvForm =
    "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,AH6 KH6(31) =AH6K(5)[8] =W1AW/KH6 =KH6/N0CALL<21/157>;\n"
    "K,United States,291,NA,5,8,37.60,91.87,5.0,K AH6 =KH6XYZ{NA} =N2NL/MM(7)~5.0~;\n"
    "*IT9,Sicily,248,EU,15,28,37.50,-14.00,-1.0,IT9 =II0X;\n"
    "I,Italy,248,EU,15,28,42.82,-12.58,-1.0,I IT9 =II0X;\n";

// A file that cannot be opened gives an empty string, not an error, so callers notice it only
// through their own assertions. Binary mode hands over the line ends as they are stored.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Order counts, both for the conflicts and for the owners within one. The sizes are asserted first
// because the loops index both sides. A failed ASSERT leaves only this helper; the calling test
// runs on.
void ExpectSameConflicts(const std::vector<PrefixConflict>& a, const std::vector<PrefixConflict>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].prefixOrCall, b[i].prefixOrCall);
        ASSERT_EQ(a[i].owners.size(), b[i].owners.size()) << a[i].prefixOrCall;
        for (std::size_t j = 0; j < a[i].owners.size(); ++j) {
            EXPECT_EQ(a[i].owners[j].cid, b[i].owners[j].cid) << a[i].prefixOrCall;
            EXPECT_EQ(a[i].owners[j].dxcc, b[i].owners[j].dxcc) << a[i].prefixOrCall;
        }
    }
}

// Rows are compared in order, so this suits only inputs that list the same tokens in the same
// order. The Debian test goes through ExactMap instead, because its exact calls may differ.
void ExpectSameTables(const LookupDatabaseContent& a, const LookupDatabaseContent& b) {
    EXPECT_EQ(a.countries.rows, b.countries.rows);
    EXPECT_EQ(a.aliases.rows, b.aliases.rows);
    EXPECT_EQ(a.exactCalls.rows, b.exactCalls.rows);
    ExpectSameConflicts(a.conflicts, b.conflicts);
    ExpectSameConflicts(a.exactConflicts, b.exactConflicts);
}

TEST(CountryDat, ReadsHeadersAndPrefixListsOverSeveralLines) {
    const std::vector<CountryEntity> entities = ParseCountryDat(kTextForm);
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_EQ(entities[0].primaryPrefix, "KH6");
    EXPECT_EQ(entities[0].name, "Hawaii");
    EXPECT_EQ(entities[0].dxcc, 110);
    EXPECT_EQ(entities[0].line, 1u);
    // Tokens keep their "=" and their overrides at this stage; the markers come off when the
    // tables are built.
    EXPECT_EQ(entities[0].prefixTokens, (std::vector<std::string>{"AH6", "KH6(31)", "=AH6K(5)[8]", "=W1AW/KH6",
                                                                  "=KH6/N0CALL<21/157>"}));
    // The star belongs to the primary prefix and must survive parsing, since it marks an entity
    // that is part of another one with the same number.
    EXPECT_EQ(entities[2].primaryPrefix, "*IT9");
    EXPECT_EQ(entities[2].dxcc, 248);
    EXPECT_EQ(entities[2].line, 6u);
    EXPECT_EQ(entities[3].line, 8u);
    EXPECT_EQ(entities[3].prefixTokens, (std::vector<std::string>{"I", "IT9", "=II0X"}));
}

TEST(CountryDat, GivesTheSameEntitiesAndTablesAsTheCsvForm) {
    const std::vector<CountryEntity> text = ParseCountryDat(kTextForm);
    const std::vector<CountryEntity> csv = ParseCountryCsv(kCsvForm);
    ASSERT_EQ(text.size(), csv.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(text[i].primaryPrefix, csv[i].primaryPrefix);
        // The name and number of the text form come from the known entities.
        EXPECT_EQ(text[i].name, csv[i].name);
        EXPECT_EQ(text[i].dxcc, csv[i].dxcc);
        EXPECT_EQ(text[i].prefixTokens, csv[i].prefixTokens);
    }
    const LookupDatabaseContent fromText = BuildLookupDatabaseContent(text);
    ExpectSameTables(fromText, BuildLookupDatabaseContent(csv));
    // Overrides are gone from every row; the shared prefix is reported.
    for (const jet::Row& row : fromText.exactCalls.rows) {
        // npos for the whole set means that not one marker character is left; "=AH6K(5)[8]" must
        // arrive as "AH6K".
        EXPECT_EQ(std::get<std::string>(row[0]).find_first_of("()[]<>{}~="), std::string::npos);
    }
    // AH6 is listed under the numbers 110 and 291. IT9 is shared too, by Sicily and Italy, but
    // both have 248, so it is no conflict.
    ASSERT_EQ(fromText.conflicts.size(), 1u);
    EXPECT_EQ(fromText.conflicts[0].prefixOrCall, "AH6");
}

// Exact rows as call -> cid, for comparing tables whose row order differs.
std::map<std::string, std::string> ExactMap(const LookupDatabaseContent& tables) {
    std::map<std::string, std::string> calls;
    for (const jet::Row& row : tables.exactCalls.rows) {
        // emplace leaves an existing entry alone, so a call that came twice would keep its first
        // cid.
        calls.emplace(std::get<std::string>(row[0]), std::get<std::string>(row[1]));
    }
    return calls;
}

// The "=" tokens that entity lists and other does not, markers removed.
std::set<std::string> ExactCallsOnlyIn(const CountryEntity& entity, const CountryEntity& other) {
    // Tokens are compared whole, overrides included, before the markers come off. A call that both
    // forms list with different overrides, say "=X1A(4)" and "=X1A(5)", therefore counts as X1A in
    // both directions.
    const std::set<std::string> otherTokens(other.prefixTokens.begin(), other.prefixTokens.end());
    std::set<std::string> calls;
    for (const std::string& token : entity.prefixTokens) {
        if (otherTokens.contains(token)) continue;
        // A plain prefix yields no call and is passed over, so a prefix that one form lacks is not
        // excused here; the comparison of the Alias rows has to catch it.
        if (const std::optional<std::string> call = ExactCallFromToken(token)) calls.insert(*call);
    }
    return calls;
}

// Debian ships both forms of one release, but they do not list quite the
// same exact calls: for a handful of entities one form has calls that the
// other lacks. Everything else must come out identical, and every Exact row
// that only one form gives must stem from a call that only it lists.
TEST(CountryDat, DebianFilesInBothFormsGiveTheSameTables) {
    const std::string text = ReadFile("/usr/share/hamradio-files/cty.dat");
    const std::string csv = ReadFile("/usr/share/hamradio-files/cty.csv");
    // An empty text counts as Csv, so a missing cty.dat already fails here.
    ASSERT_EQ(DetectCountryFileForm(text), CountryFileForm::Text);
    ASSERT_EQ(DetectCountryFileForm(csv), CountryFileForm::Csv);
    const std::vector<CountryEntity> textEntities = ParseCountryFile(text);
    const std::vector<CountryEntity> csvEntities = ParseCountryFile(csv);
    ASSERT_EQ(textEntities.size(), csvEntities.size());

    std::set<std::string> onlyInText;
    std::set<std::string> onlyInCsv;
    std::size_t entitiesThatDiffer = 0;
    for (std::size_t i = 0; i < textEntities.size(); ++i) {
        // The token lists are compared by index, which makes sense only while both files have the
        // same entity at each position.
        ASSERT_EQ(textEntities[i].primaryPrefix, csvEntities[i].primaryPrefix);
        const std::set<std::string> textCalls = ExactCallsOnlyIn(textEntities[i], csvEntities[i]);
        const std::set<std::string> csvCalls = ExactCallsOnlyIn(csvEntities[i], textEntities[i]);
        if (!textCalls.empty() || !csvCalls.empty()) ++entitiesThatDiffer;
        onlyInText.insert(textCalls.begin(), textCalls.end());
        onlyInCsv.insert(csvCalls.begin(), csvCalls.end());
    }
    // This bound keeps the allowance small. Without it, files that differ in nearly every entity
    // could still pass the checks on Exact below, because the two sets would excuse each missing
    // call.
    EXPECT_LE(entitiesThatDiffer, 10u);

    const LookupDatabaseContent fromText = BuildLookupDatabaseContent(textEntities);
    const LookupDatabaseContent fromCsv = BuildLookupDatabaseContent(csvEntities);
    EXPECT_EQ(fromText.countries.rows, fromCsv.countries.rows);
    // No allowance is made here, although Alias also takes exact calls with a slash: the calls
    // that differ must leave this table unchanged.
    EXPECT_EQ(fromText.aliases.rows, fromCsv.aliases.rows);
    ExpectSameConflicts(fromText.conflicts, fromCsv.conflicts);
    const std::map<std::string, std::string> textExact = ExactMap(fromText);
    const std::map<std::string, std::string> csvExact = ExactMap(fromCsv);
    // Keeps the loops below from passing on nearly empty tables.
    EXPECT_GT(textExact.size(), 10000u);
    // A call in both tables must have the same cid; one that is only in this table must be among
    // those collected above.
    for (const auto& [call, cid] : textExact) {
        const auto other = csvExact.find(call);
        if (other == csvExact.end()) {
            EXPECT_TRUE(onlyInText.contains(call)) << call;
        } else {
            EXPECT_EQ(cid, other->second) << call;
        }
    }
    // Only missing calls matter in this direction, as the first loop has compared the cids of the
    // shared ones.
    for (const auto& [call, cid] : csvExact) {
        if (!textExact.contains(call)) {
            EXPECT_TRUE(onlyInCsv.contains(call)) << call;
        }
    }
}

// The label becomes the test's name, so it must be unique within the suite and hold only letters,
// digits and underscores. PrintTo shows it in place of the text itself.
struct FormCase {
    const char* label;
    const char* text;
    CountryFileForm form;
    friend void PrintTo(const FormCase& c, std::ostream* out) { *out << c.label; }
};

class DetectForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(DetectForm, ByContent) { EXPECT_EQ(DetectCountryFileForm(GetParam().text), GetParam().form); }

// Blank lines ahead of the first header and CR bytes must not change the outcome, and a text
// without content has to give a definite answer as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectForm,
    ::testing::Values(FormCase{"Text", kTextForm, CountryFileForm::Text},
                      FormCase{"Csv", kCsvForm, CountryFileForm::Csv},
                      FormCase{"TextAfterBlankLinesWithCrLf", "\r\n\r\nMonaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\r\n"
                                                              "    3A;\r\n",
                               CountryFileForm::Text},
                      FormCase{"CsvWithCrLf", "3A,Monaco,260,EU,14,27,43.73,-7.40,-1.0,3A;\r\n",
                               CountryFileForm::Csv},
                      FormCase{"Empty", "", CountryFileForm::Csv}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CountryDat, CrLfLinesReadLikeLf) {
    const std::vector<CountryEntity> entities =
        ParseCountryFile("Monaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\r\n    3A,\r\n    =3A/4Z5KJ/LH;\r\n");
    // The expected tokens are compared exactly, so a CR left over from any of the three line ends
    // would show up here.
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(entities[0].dxcc, 260);
    EXPECT_EQ(entities[0].prefixTokens, (std::vector<std::string>{"3A", "=3A/4Z5KJ/LH"}));
}

// messagePart is searched for within the message, so a case pins the line number and the words it
// quotes, not the full wording.
struct BadTextCase {
    const char* label;
    const char* text;
    const char* messagePart;
    friend void PrintTo(const BadTextCase& c, std::ostream* out) { *out << c.label; }
};

class BadText : public ::testing::TestWithParam<BadTextCase> {};

// Only CountryFileError is caught. An exception of another type escapes and fails the test too, so
// a refusal has to be a deliberate one.
TEST_P(BadText, IsRefusedNamingTheLine) {
    try {
        ParseCountryDat(GetParam().text);
        ADD_FAILURE() << "accepted";
    } catch (const CountryFileError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadText,
    ::testing::Values(
        BadTextCase{"UnknownPrimaryPrefix", "Monaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\n 3A;\n"
                                            "Atlantis: 1: 1: EU: 0: 0: 0: Q9Z:\n Q9Z;\n",
                    "line 3: the DXCC number of \"Atlantis\" (primary prefix Q9Z) is not known"},
        BadTextCase{"ListWithoutEnd", "Monaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\n 3A,\n", "line 1: the prefix list"},
        BadTextCase{"ShortHeader", "\n\nMonaco: 14: 27: EU: 3A:\n 3A;\n", "line 3: expected an entity header of 8"},
        BadTextCase{"EmptyPrimaryPrefix", "Monaco: 14: 27: EU: 43.73: -7.40: -1.0: :\n 3A;\n",
                    "line 1: the primary prefix is empty"},
        BadTextCase{"EmptyName", " : 14: 27: EU: 43.73: -7.40: -1.0: 3A:\n 3A;\n", "line 1: the name is empty"},
        // An entity cut short and followed by the next one: the next header
        // must not pass for prefixes, nor lend its fields to the cut header.
        BadTextCase{"PrefixListCutShortBeforeTheNextEntity",
                    "Monaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\n    3A,=3A/4Z\n"
                    "Mauritius: 39: 53: AF: -20.35: -57.50: -4.0: 3B8:\n    3B8;\n",
                    "line 1: the entity is cut short: its prefix list runs into the entity header on line 3"},
        BadTextCase{"HeaderWithoutItsPrefixList",
                    "Monaco: 14: 27: EU: 43.73: -7.40: -1.0: 3A:\n"
                    "Mauritius: 39: 53: AF: -20.35: -57.50: -4.0: 3B8:\n    3B8;\n",
                    "line 1: the entity is cut short: its prefix list runs into the entity header on line 2"},
        BadTextCase{"HeaderCutShortBeforeTheNextEntity",
                    "Monaco: 14: 27: EU: 43.7\nMauritius: 39: 53: AF: -20.35: -57.50: -4.0: 3B8:\n    3B8;\n",
                    "line 1: expected an entity header of 8 colon-terminated fields, found 4"},
        BadTextCase{"NameCutShortBeforeTheNextEntity",
                    "Mona\nMauritius: 39: 53: AF: -20.35: -57.50: -4.0: 3B8:\n    3B8;\n",
                    "line 1: expected an entity header of 8 colon-terminated fields, found 0"}),
    [](const auto& info) { return std::string(info.param.label); });

// Where an entity of Debian's file stands: its header's first byte and its
// closing ";".
struct EntitySpan {
    // Both positions are byte offsets into the text, while line counts from 1 as in the error
    // messages.
    std::size_t start = 0;
    std::size_t semicolon = 0;
    std::size_t line = 0;
};

EntitySpan EntityOnLineAtLeast(const std::string& text, std::size_t line) {
    std::size_t start = 0;
    std::size_t current = 1;
    while (current < line || text[start] == ' ') {
        start = text.find('\n', start) + 1;
        ++current;
    }
    return {start, text.find(';', start), current};
}

// Cut anywhere inside an entity, Debian's file is refused naming the
// entity's header line: at the end of the file, and with the rest of the
// file after the cut, as when a block of lines went missing.
TEST(CountryDat, DebianFileWithAnEntityCutShortIsRefusedNamingIt) {
    const std::string text = ReadFile("/usr/share/hamradio-files/cty.dat");
    const EntitySpan entity = EntityOnLineAtLeast(text, 2000);
    // Without a ";" after the header, the offset is npos and this assertion stops the test.
    ASSERT_LT(entity.semicolon, text.size());
    const std::string expected = "line " + std::to_string(entity.line) + ": ";
    // The added newline ends the cut line, so that what follows starts on a line of its own.
    const std::string rest = "\n" + text.substr(entity.semicolon + 1);
    // Makes sure that more entities follow the chosen one; otherwise the second round would have
    // no next header to run into.
    ASSERT_GT(ParseCountryDat(text).size(), ParseCountryDat(text.substr(0, entity.semicolon + 1)).size());
    std::size_t accepted = 0;
    for (const std::string& after : {std::string(), rest}) {
        // The cuts go from a single byte of the header up to everything but the ";". At start
        // itself the entity would be gone altogether, and beyond the ";" it would be whole.
        for (std::size_t cut = entity.start + 1; cut < entity.semicolon; ++cut) {
            try {
                ParseCountryDat(text.substr(0, cut) + after);
                // Counting gives one failure at the end, however many cuts get through.
                ++accepted;
            } catch (const CountryFileError& error) {
                // With position 0, rfind can match only at the very start, so the message must
                // begin with the expected text.
                EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
            }
        }
    }
    EXPECT_EQ(accepted, 0u);
}

}  // namespace
}  // namespace kestrane::countryfile
