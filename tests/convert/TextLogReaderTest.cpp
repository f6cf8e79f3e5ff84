#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ConversionFixture.h"

namespace kestrane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The worked contact, as a "Ver 3.06" line and as an "Other" line.
const std::string kVer306Line =
    "06/15/07,1432,N0CALL,599,579,20M,14.025,CW,100,Joe,Springfield,\"Via bureau\","
    "\"12 Main St\",\"Apt 3\",L,N,5,\"United States\",K";
// The number in each tag is the byte length of its value: the joined address is 10 + 1 + 5 = 16
// bytes. DXCC is the resolver's answer, not a column, and the L in the QSL-sent column has become
// R.
const std::string kVer306Record =
    "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432<CALL:6>N0CALL<DXCC:3>291"
    "<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100<NAME:3>Joe"
    "<QTH:11>Springfield<ADDRESS:16>12 Main St Apt 3<NOTES:10>Via bureau<QSL_SENT:1>R<QSL_RCVD:1>N"
    "<CQZ:1>5<Country:13>United States<PFX:1>K<EOR>\r\n";
// Twenty-one columns, the fewest this layout accepts. The columns holding a to d and e have no
// field in the record below, so they can hold anything.
const std::string kOtherLine =
    "06/15/07,1432,N0CALL,599,579,20M,14.025,CW,100,Joe,\"Nice QSO\",,a,b,c,d,1440,Y,N,e,\"United States\"";
// The empty notes column still gives a field, with length 0. The country tag is in capitals here
// but not in the "Ver 3.06" record, and the exact comparison depends on that.
const std::string kOtherRecord =
    "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432<CALL:6>N0CALL<DXCC:3>291"
    "<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100<NAME:3>Joe"
    "<COMMENT:8>Nice QSO<NOTES:0><TIME_OFF:4>1440<QSL_SENT:1>Y<QSL_RCVD:1>N<COUNTRY:13>United States"
    "<EOR>\r\n";

// A "Ver 3.06" line with the given QSL-sent and address columns.
std::string Ver306LineWith(const std::string& qslSent, const std::string& address1,
                           const std::string& address2) {
    // The address parts get their quotes here, but qslSent goes in bare, so a caller that wants it
    // quoted must bring the quotes. The notes column is left empty, which is why the address cases
    // expect <NOTES:0> right after the address.
    return "06/15/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Town,,\"" + address1 + "\",\"" + address2 +
           "\"," + qslSent + ",N,5,USA,K";
}

// The line end after the only line must not count as a further empty line: that would be reported
// and leave a problem file.
TEST_F(ConversionTest, Ver306LineGivesTheWorkedRecord) {
    const RunSummary summary = ConvertText(kVer306Line + "\r\n");
    EXPECT_EQ(Output(), kTextHeader + kVer306Record);
    EXPECT_EQ(summary.kind, SourceKind::CommaSeparated);
    EXPECT_EQ(summary.recordsWritten, 1);
    EXPECT_THAT(resolver.calls, ElementsAre("N0CALL"));
    EXPECT_FALSE(HasProblemFile());
}

// The last line has no line end and must still be converted. The observer is told the running
// total after each record, hence 1 and then 2.
TEST_F(ConversionTest, OtherLineGivesTheOtherFields) {
    choices.layout = Layout::Other;
    ConvertText(kOtherLine + "\n" + kOtherLine);
    EXPECT_EQ(Output(), kTextHeader + kOtherRecord + kOtherRecord);
    EXPECT_THAT(observer.counts, ElementsAre(1, 2));
}

// Without a layout the record closes right after the name, the tenth column; the town, notes,
// address and the columns behind them are dropped.
TEST_F(ConversionTest, NoLayoutChosenWritesOnlyTheCommonFields) {
    choices.layout = Layout::None;
    ConvertText(kVer306Line);
    EXPECT_THAT(Output(), HasSubstr("<NAME:3>Joe<EOR>\r\n"));
}

// One variation of a "Ver 3.06" line, with the piece of its record that proves the rule.
struct QslAndAddressCase {
    const char* what;
    std::string qslSent;
    std::string address1;
    std::string address2;
    std::string fields;  // in the case's own record
};

const QslAndAddressCase kQslAndAddressCases[] = {
    {"QSL sent L becomes R", "L", "", "", "<QSL_SENT:1>R<QSL_RCVD:1>N"},
    {"so does a lower-case l", "l", "", "", "<QSL_SENT:1>R<QSL_RCVD:1>N"},
    {"any other letter stays", "Y", "", "", "<QSL_SENT:1>Y<QSL_RCVD:1>N"},
    {"an empty column stays empty", "", "", "", "<QSL_SENT:0><QSL_RCVD:1>N"},
    {"two letters stay", "\"lL\"", "", "", "<QSL_SENT:2>lL<QSL_RCVD:1>N"},
    {"first address part alone", "N", "12 Main St", "", "<ADDRESS:10>12 Main St<NOTES:0>"},
    {"no address", "N", "", "", "<ADDRESS:0><NOTES:0>"},
    {"each part trimmed, then joined", "N", " a ", " b\t", "<ADDRESS:3>a b<NOTES:0>"},
    {"a padded QSL sent L is still L", "\" L \"", "", "", "<QSL_SENT:1>R<QSL_RCVD:1>N"},
};

// The records of a run's output, each with its "<EOR>".
std::vector<std::string> Records(const std::string& output) {
    std::vector<std::string> records;
    const std::string end = "<EOR>\r\n";
    // The search starts behind the file header, so the header does not end up in the first record.
    // Anything after the last "<EOR>" is left out, and output without a record gives an empty
    // list.
    for (std::size_t from = kTextHeader.size(), at = 0; (at = output.find(end, from)) != std::string::npos;
         from = at + end.size()) {
        // The count takes in the end mark itself, so a record can be checked up to its last byte.
        records.push_back(output.substr(from, at + end.size() - from));
    }
    return records;
}

// The entity is asked for as of the contact's date and time, as written:
// an empty time counts as 00:00, seconds are dropped.
TEST_F(ConversionTest, TextLinesAskForTheEntityAtTheContactsMoment) {
    ConvertText("06/15/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Town,,,,N,N,5,USA,K\n"
                "10/02/90,,Y21ABC,599,579,20M,14.025,CW,100,Joe,Town,,,,N,N,5,USA,K\n"
                "10/10/10,3:59:30,PJ2T,599,579,20M,14.025,CW,100,Joe,Town,,,,N,N,5,USA,K\n");
    EXPECT_THAT(resolver.calls, ElementsAre("K1ABC", "Y21ABC", "PJ2T"));
    EXPECT_THAT(resolver.moments, ElementsAre(200706151432u, 199010020000u, 201010100359u));
}

// One line per case in one run: record i is case i's.
TEST_F(ConversionTest, QslSentRuleAndAddressJoin) {
    std::string source;
    for (const QslAndAddressCase& c : kQslAndAddressCases) {
        // The line end goes between lines only; an extra one at the front would be an empty line
        // and so a reported problem.
        if (!source.empty()) source += "\n";
        source += Ver306LineWith(c.qslSent, c.address1, c.address2);
    }
    ConvertText(source);
    const std::vector<std::string> records = Records(Output());
    // This has to stop the test, since the loop below uses the record's index in the case table
    // and would run past its end if there were more records than cases.
    ASSERT_EQ(records.size(), std::size(kQslAndAddressCases));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_THAT(records[i], HasSubstr(kQslAndAddressCases[i].fields)) << kQslAndAddressCases[i].what;
    }
}

// Neither case nor encoding is changed: \xF6 is one byte, so the name counts 4. The time is the
// exception, padded from 905 to 0905. The resolver also gets the call in lower case.
TEST_F(ConversionTest, TextColumnsAreCopiedAsTheyStand) {
    ConvertText("06/15/07,905,dl1abc,5nn,599,20m,14.025,cw,5,J\xF6rg,x,y,,,N,N,14,Germany,DL");
    EXPECT_THAT(Output(), HasSubstr("<TIME_ON:4>0905<CALL:6>dl1abc<DXCC:3>291<RST_RCVD:3>5nn"));
    EXPECT_THAT(Output(), HasSubstr("<NAME:4>J\xF6rg"));
    EXPECT_THAT(resolver.calls, ElementsAre("dl1abc"));
}

// An answer is a number and a problem text. An empty number gives an empty DXCC field, but only a
// problem text adds a line to the problem file; in both cases the record is still written and
// counted. W1AW has no answer set and gets the default 291.
TEST_F(ConversionTest, ResolverOutcomesGiveTheDxccField) {
    resolver.answers["K1ABC/MM"] = {"", ""};
    resolver.answers["XX9XX"] = {"", "Could not find country for XX9XX"};
    const auto line = [](const std::string& call) {
        return "06/15/07,1432," + call + ",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\n";
    };
    ConvertText(line("K1ABC/MM") + line("XX9XX") + line("W1AW"));
    const std::string out = Output();
    EXPECT_THAT(out, HasSubstr("<CALL:8>K1ABC/MM<DXCC:0><RST_RCVD:"));
    EXPECT_THAT(out, HasSubstr("<CALL:5>XX9XX<DXCC:0><RST_RCVD:"));
    EXPECT_THAT(out, HasSubstr("<CALL:4>W1AW<DXCC:3>291<RST_RCVD:"));
    EXPECT_EQ(Problems(), "Could not find country for XX9XX\r\n");
    EXPECT_THAT(observer.counts, ElementsAre(1, 2, 3));
    EXPECT_THAT(observer.questions, ElementsAre("1 record(s) had problems. Review KSTR.ERR file?"));
}

// Lines that cannot be read are reported and skipped, and the run goes on.
TEST_F(ConversionTest, UnreadableLinesAreReportedAndSkipped) {
    const std::string badDate = "6/15/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string badYear = "06/15/ef,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string tooFew = "06/15/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA";
    const std::string blanks = " \t ";
    ConvertText(badDate + "\r\n" + badYear + "\r\n" + tooFew + "\r\n" + blanks + "\r\n" + kVer306Line +
                "\r\n\r\n");
    EXPECT_EQ(Output(), kTextHeader + kVer306Record);
    // Lines of nothing but blanks are no records and no problems.
    EXPECT_EQ(Problems(), "Bad input record : " + badDate + "\r\nBad input record : " + badYear +
                              "\r\nBad input record : " + tooFew + "\r\n");
    EXPECT_THAT(resolver.calls, ElementsAre("N0CALL"));
    EXPECT_THAT(observer.counts, ElementsAre(1));
    EXPECT_THAT(observer.questions, ElementsAre("3 record(s) had problems. Review KSTR.ERR file?"));
}

// A time of any length keeps its field whole: the call after it survives.
TEST_F(ConversionTest, TimesAreWrittenInAdifFormWithTheirRealLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"905", "<TIME_ON:4>0905"},    {"5", "<TIME_ON:4>0005"},       {"", "<TIME_ON:0>"},
        {"14:32", "<TIME_ON:4>1432"},  {"9:05", "<TIME_ON:4>0905"},    {"14:32:10", "<TIME_ON:6>143210"},
        {"1432", "<TIME_ON:4>1432"},   {"1200Z", "<TIME_ON:4>1200"},  {"9:05:10", "<TIME_ON:6>090510"},
        {"14.32", "<TIME_ON:4>1432"},  {"\" 9:05 z \"", "<TIME_ON:4>0905"},
    };
    std::string source;
    for (const auto& [time, field] : cases) {
        source += "06/15/07," + time + ",K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";
    }
    ConvertText(source);
    const std::string out = Output();
    std::size_t from = 0;
    for (const auto& [time, field] : cases) {
        // The expected text reaches from the date to the call, so a wrong length or a stray byte
        // in the time breaks the match.
        const std::string fields = "<QSO_DATE:8>20070615" + field + "<CALL:5>K1ABC<DXCC:3>291";
        // Each search starts at the previous match, so the records must come in source order.
        // Neighbouring cases expect different fields; two equal ones in a row would both match the
        // same record. After a miss, from is npos and the later cases fail too.
        from = out.find(fields, from);
        EXPECT_NE(from, std::string::npos) << time;
    }
    EXPECT_FALSE(HasProblemFile());
}

// Importers refuse a contact whose time is no time of day, or store it
// without date and time; the problem file says which line it was instead.
TEST_F(ConversionTest, LinesWhoseTimeIsNoTimeOfDayAreReportedAndSkipped) {
    std::string source;
    std::string problems;
    // The time with a blank inside is quoted, and the problem line repeats the source line with
    // its quotes.
    for (const std::string time : {"2400", "24:00", "9:5", "0960", "\"14 32\"", "12345", "2pm"}) {
        const std::string line = "06/15/07," + time + ",K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
        source += line + "\r\n";
        problems += "Bad input record : " + line + "\r\n";
    }
    ConvertText(source + kVer306Line);
    EXPECT_EQ(Output(), kTextHeader + kVer306Record);
    EXPECT_EQ(Problems(), problems);
    EXPECT_THAT(resolver.calls, ElementsAre("N0CALL"));
}

// Fixed-width exports pad their values with blanks, in quotes where the
// column splitter keeps them: every value is written, looked up and used as
// the state key without them, inner blanks kept.
TEST_F(ConversionTest, PaddedValuesLoseTheirBlanks) {
    const std::string padded = "06/15/07,\" 1432 \",\"W1AW       \",\"599  \",\"  579\",\" 20M \",\"14.025 \","
                               "\"CW \",\" 100\",\" Joe  Smith \",\" Spring Field \",\"\t\",\" a \",\" b \",\" L \","
                               "\"N \",\" 5 \",\" USA \",\" K \"";
    ConvertText(padded + "\r\n");
    EXPECT_EQ(Records(Output()).at(0),
              "<station_callsign:6>N0CALL<QSO_DATE:8>20070615<TIME_ON:4>1432<CALL:4>W1AW<DXCC:3>291"
              "<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100<NAME:10>Joe  Smith"
              "<QTH:12>Spring Field<ADDRESS:3>a b<NOTES:0><QSL_SENT:1>R<QSL_RCVD:1>N<CQZ:1>5<Country:3>USA"
              "<PFX:1>K<EOR>\r\n");
    EXPECT_THAT(resolver.calls, ElementsAre("W1AW"));
}

// An old log's own forms of band, frequency, mode, power and zone, and the
// control bytes and slashed zeros of its values, are written as today's
// readers take them. One line per case in one run: record i is case i's.
TEST_F(ConversionTest, LegacyFormsAreWrittenAsTodaysAdif) {
    const struct {
        std::string what, call, band, freq, mode, power, name, zone, fields;
    } cases[] = {
        {"band of digits", "K1ABC", "20", "14.025", "CW", "100", "Joe", "5",
         "<BAND:3>20M<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100<NAME:3>Joe"},
        {"band from the frequency", "K1ABC", "WARC", "10.120", "CW", "100", "Joe", "5", "<BAND:3>30M<FREQ:6>10.120"},
        {"frequency in kHz", "K1ABC", "20M", "14025", "cw", "100", "Joe", "5", "<BAND:3>20M<FREQ:6>14.025<MODE:2>CW"},
        {"frequency with its unit", "K1ABC", "20M", "\"14025 kHz\"", "CW", "100", "Joe", "5", "<FREQ:6>14.025"},
        {"sideband", "K1ABC", "20M", "14.250", "USB", "100", "Joe", "5",
         "<MODE:3>SSB<SUBMODE:3>USB<TX_PWR:3>100"},
        {"power with its unit", "K1ABC", "20M", "14.025", "CW", "1.5KW", "Joe", "5", "<TX_PWR:4>1500<NAME:3>Joe"},
        {"power that is no number", "K1ABC", "20M", "14.025", "CW", "QRP", "Joe", "5", "<TX_PWR:3>QRP"},
        {"zone that is no number", "K1ABC", "20M", "14.025", "CW", "100", "Joe", "ab", "<CQZ:0><Country:"},
        {"control byte in a value", "K1ABC", "20M", "14.025", "CW", "100", "\"Joe\tSmith\"", "5",
         "<NAME:9>Joe Smith<QTH:"},
        {"slashed zero, code page", "KH\xD8" "AA", "20M", "14.025", "CW", "100", "Joe", "5", "<CALL:5>KH0AA<DXCC:"},
        {"slashed zero, UTF-8", "3Y\xC3\x98X", "20M", "14.025", "CW", "100", "Joe", "5", "<CALL:4>3Y0X<DXCC:"},
    };
    std::string source;
    for (const auto& c : cases) {
        source += "06/15/07,1432," + c.call + ",599,579," + c.band + "," + c.freq + "," + c.mode + "," + c.power +
                  "," + c.name + ",Q,,,,N,N," + c.zone + ",USA,K\r\n";
    }
    ConvertText(source);
    const std::vector<std::string> records = Records(Output());
    ASSERT_EQ(records.size(), std::size(cases));
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_THAT(records[i], HasSubstr(cases[i].fields)) << cases[i].what;
    }
    // The resolver is asked about the call with its zeros.
    EXPECT_EQ(resolver.calls.at(9), "KH0AA");
    EXPECT_FALSE(HasProblemFile());
}

// A call that no reader takes is written as logged and reported, once per
// record: not when the resolver reports the record already.
TEST_F(ConversionTest, CallWithCharactersNoCallHasIsReported) {
    resolver.answers["Q*1"] = {"", "Could not find country for Q*1"};
    ConvertText("06/15/07,1432,K1-ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n"
                "06/15/07,1432,Q*1,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K\r\n");
    EXPECT_THAT(Output(), HasSubstr("<CALL:6>K1-ABC<DXCC:3>291"));
    EXPECT_EQ(Problems(), "Call sign with characters no call sign has: K1-ABC\r\nCould not find country for Q*1\r\n");
}

// A contact without a call is refused by importers; the resolver is not
// asked, and the line is reported once even when its time is bad too.
TEST_F(ConversionTest, LinesWithoutACallAreReportedAndSkipped) {
    const std::string empty = "06/15/07,1432,,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string blanks = "06/15/07,1432,\" \t \",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string badTimeToo = "06/15/07,2400,\"\",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string padded = "06/15/07,1432,\" K1ABC \",599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    ConvertText(empty + "\n" + blanks + "\n" + badTimeToo + "\n" + padded + "\n");
    EXPECT_EQ(Problems(), "Bad input record : " + empty + "\r\nBad input record : " + blanks +
                              "\r\nBad input record : " + badTimeToo + "\r\n");
    EXPECT_THAT(Output(), HasSubstr("<TIME_ON:4>1432<CALL:5>K1ABC<DXCC:3>291"));
    EXPECT_THAT(resolver.calls, ElementsAre("K1ABC"));
}

TEST_F(ConversionTest, QuotedFrequencyWithADecimalCommaGetsAPoint) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"14,025\"", "<FREQ:6>14.025"}, {"\"7,1\"", "<FREQ:3>7.1"}, {"\"14,025 MHz\"", "<FREQ:6>14.025"},
        {"\"1,000,000\"", "<FREQ:9>1,000,000"}, {"14.025", "<FREQ:6>14.025"},
    };
    std::string source;
    for (const auto& [frequency, field] : cases) {
        source += "06/15/07,1432,K1ABC,599,579,20M," + frequency + ",CW,100,Joe,Q,,,,N,N,5,USA,K\r\n";
    }
    ConvertText(source);
    const std::vector<std::string> records = Records(Output());
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_THAT(records[i], HasSubstr("<BAND:3>20M" + cases[i].second + "<MODE:2>CW")) << cases[i].first;
    }
}

// The time off is no key of the contact: one that is no time of day is
// kept as logged, without a problem line.
TEST_F(ConversionTest, OtherTimeOffGetsTheTimeFormWhenItIsATime) {
    choices.layout = Layout::Other;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"905", "<TIME_OFF:4>0905"}, {"12:05", "<TIME_OFF:4>1205"}, {"1200z", "<TIME_OFF:4>1200"},
        {"", "<TIME_OFF:0>"},        {"2pm", "<TIME_OFF:3>2pm"},    {"2400", "<TIME_OFF:4>2400"},
        {"\" 9:5 \"", "<TIME_OFF:3>9:5"},
    };
    std::string source;
    for (const auto& [timeOff, field] : cases) {
        source += "06/15/07,1432,N0CALL,599,579,20M,14.025,CW,100,Joe,C,,a,b,c,d," + timeOff + ",Y,N,e,USA\r\n";
    }
    ConvertText(source);
    const std::vector<std::string> records = Records(Output());
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_THAT(records[i], HasSubstr("<NOTES:0>" + cases[i].second + "<QSL_SENT:1>Y")) << cases[i].first;
    }
    EXPECT_FALSE(HasProblemFile());
}

// Editors that save UTF-8 put a byte-order mark in front of the first line.
TEST_F(ConversionTest, ByteOrderMarkAtTheStartIsSkipped) {
    // The second mark stands in front of a later line, where it is ordinary data: it makes the
    // date column 11 bytes long instead of 8, so that line is reported with its three extra bytes.
    ConvertText("\xEF\xBB\xBF" + kVer306Line + "\r\n\xEF\xBB\xBF" + kVer306Line + "\r\n");
    EXPECT_EQ(Output(), kTextHeader + kVer306Record);
    EXPECT_EQ(Problems(), "Bad input record : \xEF\xBB\xBF" + kVer306Line + "\r\n");
}

TEST_F(ConversionTest, DatesThatCannotExistAreReportedAndSkipped) {
    const std::string letters = "ab/cd/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string month13 = "13/01/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string day32 = "01/32/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    // A blank in place of a leading zero is accepted, as the column is still eight bytes long: "
    // 8/ 5/23" becomes 20230805.
    const std::string blankPadded = "\" 8/ 5/23\",1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    // The day is checked against the month and year. Neither 1999 nor 2099 is a leap year, so
    // 02/29/99 fails, while 02/29/00 below is read as 2000, which is one.
    const std::string notLeap = "02/29/99,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string april31 = "04/31/01,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string february30 = "02/30/00,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    const std::string leapDay = "02/29/00,1432,K2ABC,599,579,20M,14.025,CW,100,Joe,Q,,,,N,N,5,USA,K";
    ConvertText(letters + "\r\n" + month13 + "\r\n" + day32 + "\r\n" + blankPadded + "\r\n" + notLeap + "\r\n" +
                april31 + "\r\n" + february30 + "\r\n" + leapDay + "\r\n");
    EXPECT_EQ(Problems(), "Bad input record : " + letters + "\r\nBad input record : " + month13 +
                              "\r\nBad input record : " + day32 + "\r\nBad input record : " + notLeap +
                              "\r\nBad input record : " + april31 + "\r\nBad input record : " + february30 +
                              "\r\n");
    EXPECT_THAT(Output(), HasSubstr("<QSO_DATE:8>20230805<TIME_ON:4>1432<CALL:5>K1ABC"));
    EXPECT_THAT(Output(), HasSubstr("<QSO_DATE:8>20000229<TIME_ON:4>1432<CALL:5>K2ABC"));
    EXPECT_THAT(observer.counts, ElementsAre(1, 2));
}

TEST_F(ConversionTest, OtherLayoutNeedsTwentyOneColumns) {
    choices.layout = Layout::Other;
    // Cutting at the last comma drops the country column and leaves twenty; its quoted text holds
    // no comma, so the cut falls between columns.
    const std::string twentyColumns = kOtherLine.substr(0, kOtherLine.rfind(','));
    ConvertText(twentyColumns + "\n" + kOtherLine);
    EXPECT_EQ(Output(), kTextHeader + kOtherRecord);
    EXPECT_EQ(Problems(), "Bad input record : " + twentyColumns + "\r\n");
}

TEST_F(ConversionTest, HeaderLineWithEightByteFirstNameIsNotRejected) {
    // A column-name line slips through when its first name is 8 bytes long
    // and its year group is a number; one that is not is reported.
    ConvertText("QSO_DATE,TIME,CALL\n" + kVer306Line);
    // "QSO_DATE" is as long as a date, yet the line is expected among the problems: it ends in
    // letters where the year would stand, and it has only three columns. The contact after it is
    // converted as usual.
    EXPECT_EQ(Problems(), "Bad input record : QSO_DATE,TIME,CALL\r\n");
    EXPECT_EQ(Output(), kTextHeader + kVer306Record);
}

// Two logs joined byte for byte, each with the end-of-file mark of its
// editor, convert whole; a mark at the very end ends the data.
TEST_F(ConversionTest, CtrlZInsideTheSourceIsDroppedAndOneAtItsEndEndsIt) {
    ConvertText(kVer306Line + "\r\n\x1a" + kVer306Line + "\r\n\x1a\r\n\x1a");
    EXPECT_EQ(Output(), kTextHeader + kVer306Record + kVer306Record);
    EXPECT_FALSE(HasProblemFile());
    ConvertText("not a contact\x1a   \r\n  \x1a");
    EXPECT_EQ(Problems(), "Bad input record : not a contact\r\n");
}

TEST_F(ConversionTest, EmptySourceHasNoRecordAndNoProblem) {
    const RunSummary summary = ConvertText("");
    EXPECT_EQ(Output(), kTextHeader);
    EXPECT_FALSE(HasProblemFile());
    EXPECT_EQ(summary.recordsWritten, 0);
    EXPECT_EQ(summary.problems, 0);
}

// The order of the date parts has no fallback for a text source. The check must come before the
// output is touched, or the refused run would destroy the earlier file.
TEST_F(ConversionTest, TextRunWithoutDateOrderIsRefusedBeforeWriting) {
    WriteBytes(choices.outputPath, "previous output");
    choices.dateOrder.reset();
    EXPECT_THROW(ConvertText(kVer306Line), ConversionError);
    EXPECT_EQ(Output(), "previous output");
}

// A state table loaded from a States.txt in the start-up folder whose
// only entry is named by column 17 of kVer306Line ("United States").
class StateStepTest : public ConversionTest {
protected:
    // The file has to exist before Load reads the folder, and the table is loaded before any run
    // can use it.
    StateStepTest() {
        WriteBytes(dir.File("States.txt"), "United States=US\r\n");
        states.Load(dir.path().string());
        conversion.SetStateSource(&states);
    }

    // The conversion is given a pointer to this table, so it must last through every run of the
    // test; as a member it does.
    StateTable states;
};

TEST_F(StateStepTest, RunsAfterTheLayoutFieldsWithTheResolversNumberAndColumn17) {
    // Only the USA, Alaska and Hawaii get the state field: the number the
    // resolver gave this record decides.
    const struct {
        const char* dxcc;
        std::string ending;
    } cases[] = {
        {"291", "<PFX:1>K<State:2>US<EOR>\r\n"},
        {"6", "<PFX:1>K<State:2>US<EOR>\r\n"},
        {"1", "<PFX:1>K<EOR>\r\n"},
    };
    // One run per number with the same line, so only the resolver's answer differs. For 1 the
    // expected ending goes straight from the prefix to "<EOR>", which shows that no state field
    // was added, although the country column names an entry of the table.
    for (const auto& c : cases) {
        resolver.answers["N0CALL"] = {c.dxcc, ""};
        ConvertText(kVer306Line);
        EXPECT_THAT(Output(), HasSubstr(c.ending)) << c.dxcc;
    }
}

TEST_F(StateStepTest, PaddedKeyNamesItsState) {
    std::string padded = kVer306Line;
    padded.replace(padded.find("\"United States\""), 15, "\"  United States \"");
    ConvertText(padded);
    EXPECT_THAT(Output(), HasSubstr("<Country:13>United States<PFX:1>K<State:2>US<EOR>"));
}

// The fields written without a layout need no column past the name, but the state step reads
// column 17, counted from 0. A line of twelve columns is therefore reported whole, and no finished
// record appears in the output.
TEST_F(StateStepTest, WithoutLayoutStillNeedsColumn17) {
    choices.layout = Layout::None;
    const std::string twelveColumns = "06/15/07,1432,K1ABC,599,579,20M,14.025,CW,100,Joe,Q,N";
    ConvertText(twelveColumns);
    EXPECT_THAT(Output(), Not(HasSubstr("<EOR>")));
    EXPECT_EQ(Problems(), "Bad input record : " + twelveColumns + "\r\n");
}

}  // namespace
}  // namespace kestrane::testing
