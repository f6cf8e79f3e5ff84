#include <algorithm>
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

// One 256-byte record; fields are placed at their 1-based positions, and
// every other byte is a blank.
class DatRecord {
public:
    DatRecord() : bytes_(256, ' ') {}
    DatRecord& Put(std::size_t position, std::string_view value) {
        std::copy(value.begin(), value.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position - 1));
        return *this;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

DatRecord Contact(std::string_view year, std::string_view call) {
    DatRecord record;
    record.Put(1, year).Put(3, "0412").Put(8, "1530").Put(13, call);
    record.Put(25, "599").Put(29, "579").Put(33, "20M").Put(37, "14.025").Put(44, "CW").Put(48, "100");
    record.Put(53, "Joe Bloggs").Put(73, "Nice QSO").Put(198, "Y").Put(200, "N");
    return record;
}

std::string DatFile(std::initializer_list<DatRecord> records) {
    std::string bytes(261, 'H');
    for (const DatRecord& record : records) bytes += record.bytes();
    return bytes;
}

std::string ExpectedRecord(std::string_view year, std::string_view call, std::string_view monthDay = "0412") {
    return "<station_callsign:6>N0CALL<qso_date:8>" + std::string(year) + std::string(monthDay) +
           "<time_on:4>1530<call:" +
           std::to_string(call.size()) + ">" + std::string(call) +
           "<DXCC:3>291<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW<TX_PWR:3>100"
           "<NAME:10>Joe Bloggs<COMMENT:8>Nice QSO<QSL_SENT:1>Y<QSL_RCVD:1>N<EOR>\r\n";
}

TEST_F(ConversionTest, FixedRecordsConvertInFileOrder) {
    const RunSummary summary =
        ConvertFixed(DatFile({Contact("05", "K1ABC"), Contact("40", "DL1XYZ"), Contact(" 7", "G4AAA")}));
    EXPECT_EQ(Output(), kFixedHeader + ExpectedRecord("2005", "K1ABC") + ExpectedRecord("1940", "DL1XYZ") +
                            ExpectedRecord("2007", "G4AAA"));
    EXPECT_EQ(summary.kind, SourceKind::FixedRecord);
    EXPECT_THAT(observer.counts, ElementsAre(1, 2, 3));
    EXPECT_THAT(resolver.calls, ElementsAre("K1ABC", "DL1XYZ", "G4AAA"));
}

// The entity is asked for as of the contact's date and time; a blank time
// counts as 00:00 and a time with a Z as the time.
TEST_F(ConversionTest, FixedRecordsAskForTheEntityAtTheContactsMoment) {
    DatRecord noTime = Contact("90", "Y21ABC");
    noTime.Put(8, "    ");
    DatRecord utcMarked = Contact("10", "PJ2T");
    utcMarked.Put(3, "1010").Put(8, "359Z");
    ConvertFixed(DatFile({Contact("05", "K1ABC"), noTime, utcMarked}));
    EXPECT_THAT(resolver.calls, ElementsAre("K1ABC", "Y21ABC", "PJ2T"));
    EXPECT_THAT(resolver.moments, ElementsAre(200504121530u, 199004120000u, 201010100359u));
}

TEST_F(ConversionTest, FixedYearGroups) {
    ConvertFixed(DatFile({Contact("00", "A"), Contact("39", "B"), Contact("99", "C")}));
    EXPECT_EQ(Output(), kFixedHeader + ExpectedRecord("2000", "A") + ExpectedRecord("2039", "B") +
                            ExpectedRecord("1999", "C"));
}

TEST_F(ConversionTest, FixedHeaderOnlyOrShorterGivesNoRecord) {
    for (const std::size_t size : {261u, 100u, 0u}) {
        ConvertFixed(std::string(size, 'H'));
        EXPECT_EQ(Output(), kFixedHeader) << size;
    }
    EXPECT_TRUE(observer.counts.empty());
}

TEST_F(ConversionTest, FixedFieldsAreTrimmedOfBlanksAndControlBytes) {
    DatRecord record = Contact("05", "");
    record.Put(13, std::string("W1AW\0\0\0\0\0\0\0", 11)).Put(25, "   ").Put(53, std::string(45, '\0'));
    record.Put(73, std::string("\t\x01" "Comment\xE9\x1f", 11));
    ConvertFixed(DatFile({record}));
    EXPECT_THAT(Output(), HasSubstr("<call:4>W1AW<DXCC:3>291<RST_RCVD:0><RST_SENT:3>579"));
    EXPECT_THAT(Output(), HasSubstr("<NAME:0><COMMENT:8>Comment\xE9<QSL_SENT:1>Y"));
}

TEST_F(ConversionTest, FixedNameAndCommentShareFiveBytes) {
    DatRecord record = Contact("05", "K1ABC");
    record.Put(53, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz");
    ConvertFixed(DatFile({record}));
    EXPECT_THAT(Output(), HasSubstr("<NAME:20>ABCDEFGHIJKLMNOPQRST<COMMENT:30>PQRSTUVWXYZ0123456789abcdefghi"));
}

TEST_F(ConversionTest, FixedUnusedPositionsNeverReachTheOutput) {
    DatRecord record = Contact("05", "K1ABC");
    for (const std::size_t position : {7u, 12u, 24u, 28u, 32u, 36u, 43u, 47u, 52u, 199u, 201u, 256u}) {
        record.Put(position, "#");
    }
    record.Put(120, std::string(71, '#'));
    ConvertFixed(DatFile({record}));
    EXPECT_EQ(Output(), kFixedHeader + ExpectedRecord("2005", "K1ABC"));
}

// A text field ends at its first NUL byte after the value: what follows is
// left over from an earlier record and would put NUL bytes into the output,
// which importers answer by dropping the contact.
TEST_F(ConversionTest, FixedTextValuesEndAtTheirFirstNulByte) {
    DatRecord record = Contact("05", "");
    record.Put(13, std::string("K1AB\0XYZ\0\0\0\0", 11)).Put(25, std::string("\0" "59\0", 3));
    record.Put(53, std::string("Ed\0\0\0\0\0\0\0stale", 14)).Put(73, std::string(" \0 Nice\0QSO", 12));
    record.Put(44, std::string("RT\0", 3));
    ConvertFixed(DatFile({record}));
    EXPECT_THAT(Output(), HasSubstr("<call:4>K1AB<DXCC:3>291<RST_RCVD:2>59<RST_SENT:3>579"));
    EXPECT_THAT(Output(), HasSubstr("<MODE:2>RT<TX_PWR:3>100<NAME:2>Ed<COMMENT:4>Nice<QSL_SENT:1>Y"));
    EXPECT_THAT(resolver.calls, ElementsAre("K1AB"));
}

TEST_F(ConversionTest, FixedRecordWithoutACallIsReportedAndSkipped) {
    ConvertFixed(DatFile({Contact("05", ""), Contact("05", std::string("\0\0\0\0", 4)),
                          Contact("05", std::string("\0\0 K1ABC", 9)), Contact("05", "\t\x01"),
                          Contact("05", std::string("\0K2ABC", 6))}));
    EXPECT_EQ(Problems(), "Bad input record : record 1\r\nBad input record : record 2\r\n"
                          "Bad input record : record 4\r\n");
    EXPECT_THAT(resolver.calls, ElementsAre("K1ABC", "K2ABC"));
    EXPECT_THAT(observer.counts, ElementsAre(1, 2));
}

// Logs kept with European number settings write a decimal comma.
TEST_F(ConversionTest, FixedFrequencyWithADecimalCommaGetsAPoint) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"14,025", "<FREQ:6>14.025"}, {"7,1   ", "<FREQ:3>7.1"},   {"14.025", "<FREQ:6>14.025"},
        {",025  ", "<FREQ:4>,025"},   {"14,   ", "<FREQ:3>14,"},   {"1,2,3 ", "<FREQ:5>1,2,3"},
        {"14,0 5", "<FREQ:6>14,0 5"},
    };
    for (const auto& [frequency, field] : cases) {
        ConvertFixed(DatFile({Contact("05", "K1ABC").Put(37, frequency)}));
        EXPECT_THAT(Output(), HasSubstr("<BAND:3>20M" + field + "<MODE:2>CW")) << frequency;
    }
}

TEST_F(ConversionTest, FixedRecordWithBadYearIsReportedAndSkipped) {
    ConvertFixed(DatFile({Contact("05", "K1ABC"), Contact("ab", "X"), Contact("  ", "Y"),
                          Contact(std::string("\0\0", 2), "Z"), Contact("06", "K2ABC")}));
    EXPECT_EQ(Output(), kFixedHeader + ExpectedRecord("2005", "K1ABC") + ExpectedRecord("2006", "K2ABC"));
    EXPECT_EQ(Problems(),
              "Bad input record : record 2\r\nBad input record : record 3\r\nBad input record : record 4\r\n");
    EXPECT_THAT(resolver.calls, ElementsAre("K1ABC", "K2ABC"));
    EXPECT_THAT(observer.counts, ElementsAre(1, 2));
}

TEST_F(ConversionTest, FixedTimesAreWrittenInAdifFormWithTheirRealLength) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string(4, '\0'), "<time_on:0>"}, {"    ", "<time_on:0>"},   {" 905", "<time_on:4>0905"},
        {"905 ", "<time_on:4>0905"},           {"1530", "<time_on:4>1530"}, {"9:05", "<time_on:4>0905"},
        {"9.05", "<time_on:4>0905"},           {"905Z", "<time_on:4>0905"}, {"0000", "<time_on:4>0000"},
        {"2359", "<time_on:4>2359"},
    };
    for (const auto& [time, field] : cases) {
        ConvertFixed(DatFile({Contact("05", "K1ABC").Put(8, time)}));
        EXPECT_THAT(Output(), HasSubstr("<qso_date:8>20050412" + field + "<call:5>K1ABC<DXCC:3>291")) << field;
    }
}

TEST_F(ConversionTest, FixedRecordWhoseTimeIsNoTimeOfDayIsReportedAndSkipped) {
    ConvertFixed(DatFile({Contact("05", "K1ABC").Put(8, "2400"), Contact("05", "K2ABC").Put(8, "0960"),
                          Contact("05", "K3ABC").Put(8, "12.3"), Contact("05", "K4ABC").Put(8, "9:5 "),
                          Contact("05", "K5ABC").Put(8, "2359")}));
    EXPECT_EQ(Output(), kFixedHeader + "<station_callsign:6>N0CALL<qso_date:8>20050412<time_on:4>2359<call:5>K5ABC"
                                       "<DXCC:3>291<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:6>14.025<MODE:2>CW"
                                       "<TX_PWR:3>100<NAME:10>Joe Bloggs<COMMENT:8>Nice QSO<QSL_SENT:1>Y"
                                       "<QSL_RCVD:1>N<EOR>\r\n");
    EXPECT_EQ(Problems(), "Bad input record : record 1\r\nBad input record : record 2\r\n"
                          "Bad input record : record 3\r\nBad input record : record 4\r\n");
    EXPECT_THAT(resolver.calls, ElementsAre("K5ABC"));
}

TEST_F(ConversionTest, FixedMonthOrDayWithALeadingBlankGetsItsZero) {
    ConvertFixed(DatFile({Contact("23", "K1ABC").Put(3, " 8 5"), Contact("23", "K2ABC").Put(3, std::string("\0" "812", 4))}));
    EXPECT_THAT(Output(), HasSubstr("<qso_date:8>20230805<time_on:4>1530<call:5>K1ABC"));
    EXPECT_THAT(Output(), HasSubstr("<qso_date:8>20230812<time_on:4>1530<call:5>K2ABC"));
    EXPECT_FALSE(HasProblemFile());
}

TEST_F(ConversionTest, FixedRecordWithADateThatCannotExistIsReportedAndSkipped) {
    ConvertFixed(DatFile({Contact("05", "K1ABC").Put(3, "1301"), Contact("05", "K2ABC").Put(3, "0132"),
                          Contact("05", "K3ABC").Put(3, "ab12"), Contact("05", "K4ABC").Put(3, "0000"),
                          Contact("05", "K5ABC").Put(3, "1231"), Contact("99", "K6ABC").Put(3, "0229"),
                          Contact("01", "K7ABC").Put(3, "0431"), Contact("00", "K8ABC").Put(3, "0229")}));
    EXPECT_EQ(Output(),
              kFixedHeader + ExpectedRecord("2005", "K5ABC", "1231") + ExpectedRecord("2000", "K8ABC", "0229"));
    EXPECT_EQ(Problems(), "Bad input record : record 1\r\nBad input record : record 2\r\n"
                          "Bad input record : record 3\r\nBad input record : record 4\r\n"
                          "Bad input record : record 6\r\nBad input record : record 7\r\n");
    EXPECT_THAT(resolver.calls, ElementsAre("K5ABC", "K8ABC"));
}

// The three-byte mode field cuts longer modes short; importers know them
// only by their full names.
TEST_F(ConversionTest, FixedModesCutToThreeBytesAreWrittenInFull) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"RTY", "<MODE:4>RTTY"}, {"rtt", "<MODE:4>RTTY"}, {"SST", "<MODE:4>SSTV"}, {"HEL", "<MODE:4>HELL"},
        {"Amt", "<MODE:5>AMTOR"}, {"MFS", "<MODE:4>MFSK"}, {" RT", "<MODE:2>RT"}, {"CW ", "<MODE:2>CW"},
        {"SSB", "<MODE:3>SSB"},  {"PSK", "<MODE:3>PSK"},  {"RTX", "<MODE:3>RTX"},
    };
    for (const auto& [mode, field] : cases) {
        ConvertFixed(DatFile({Contact("05", "K1ABC").Put(44, mode)}));
        EXPECT_THAT(Output(), HasSubstr("<FREQ:6>14.025" + field + "<TX_PWR:3>100")) << mode;
    }
}

// The three-byte band and mode fields cut their values; a power may carry
// its unit; a control byte inside a value becomes a blank; the slashed zero
// of the log's code page is the digit.
TEST_F(ConversionTest, FixedLegacyFormsAreWrittenAsTodaysAdif) {
    const struct {
        std::string what;
        DatRecord record;
        std::string fields;
    } cases[] = {
        {"centimetre band", Contact("05", "K1ABC").Put(33, "70c").Put(37, "432.1 "),
         "<BAND:4>70CM<FREQ:5>432.1<MODE:2>CW"},
        {"metre band of digits", Contact("05", "K1ABC").Put(33, "160").Put(37, "1.830 "), "<BAND:4>160M<FREQ:5>1.830"},
        {"mode cut to three bytes", Contact("05", "K1ABC").Put(44, "MT6"), "<MODE:4>MT63<TX_PWR:3>100"},
        {"sideband", Contact("05", "K1ABC").Put(44, "LSB"), "<MODE:3>SSB<SUBMODE:3>LSB<TX_PWR:3>100"},
        {"power with its unit", Contact("05", "K1ABC").Put(48, "1KW "), "<TX_PWR:4>1000<NAME:"},
        {"control byte in the name", Contact("05", "K1ABC").Put(53, "Joe\tBloggs"), "<NAME:10>Joe Bloggs<COMMENT:"},
        {"slashed zero", Contact("05", "OZ\xD8" "A"), "<call:4>OZ0A<DXCC:"},
    };
    for (const auto& c : cases) {
        ConvertFixed(DatFile({c.record}));
        EXPECT_THAT(Output(), HasSubstr(c.fields)) << c.what;
    }
}

TEST_F(ConversionTest, FixedPartialLastRecordIsPaddedWithNulBytes) {
    const std::string partial = Contact("06", "K2ABC").bytes().substr(0, 40);
    ConvertFixed(DatFile({Contact("05", "K1ABC")}) + partial);
    EXPECT_EQ(Output(), kFixedHeader + ExpectedRecord("2005", "K1ABC") +
                            "<station_callsign:6>N0CALL<qso_date:8>20060412<time_on:4>1530<call:5>K2ABC"
                            "<DXCC:3>291<RST_RCVD:3>599<RST_SENT:3>579<BAND:3>20M<FREQ:4>14.0"
                            "<MODE:0><TX_PWR:0><NAME:0><COMMENT:0><QSL_SENT:0><QSL_RCVD:0><EOR>\r\n");
    // Written, and said to be cut short: no "Bad input record", which means
    // not written.
    EXPECT_EQ(Problems(), "Record cut short by the end of the file, written as far as it goes : record 2\r\n");
    // One that the cut leaves without a call is only a bad record.
    ConvertFixed(DatFile({Contact("05", "K1ABC")}) + partial.substr(0, 12));
    EXPECT_EQ(Problems(), "Bad input record : record 2\r\n");
}

}  // namespace
}  // namespace kestrane::testing
