#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "RecordRecoder.h"

namespace kestrane {
namespace {

RecordRecoder Recoder(OutputCharset charset) {
    return RecordRecoder(charset, SourceEncoding::Utf8WhenValid, {"<station_callsign:", "<DXCC:"});
}

std::string Recoded(OutputCharset charset, std::string_view record) { return Recoder(charset).Recode(record); }

TEST(RecordRecoder, LengthsCountTheBytesWritten) {
    const std::string record = "<CALL:4>DL1A<NAME:6>M\xFCller<QTH:5>K\xC3\xB6ln<NOTES:0><Country:2>DL";
    EXPECT_EQ(Recoded(OutputCharset::Utf8, record),
              "<CALL:4>DL1A<NAME:7>M\xC3\xBCller<QTH:5>K\xC3\xB6ln<NOTES:0><Country:2>DL");
    EXPECT_EQ(Recoded(OutputCharset::Ascii, record), "<CALL:4>DL1A<NAME:6>Muller<QTH:4>Koln<NOTES:0><Country:2>DL");
}

// A value holding "<" or ">" is read by its length, not by the next tag.
TEST(RecordRecoder, ValuesAreReadByTheirLength) {
    EXPECT_EQ(Recoded(OutputCharset::Utf8, "<COMMENT:13><3 QRP><EOR>\xE9<NAME:1>x"),
              "<COMMENT:14><3 QRP><EOR>\xC3\xA9<NAME:1>x");
}

TEST(RecordRecoder, KeptTagsKeepTheirBytes) {
    const std::string record = "<station_callsign:5>\xD8Z1AB<DXCC:3>2\xB2" "1<CALL:5>\xD8Z1AB";
    EXPECT_EQ(Recoded(OutputCharset::Ascii, record), "<station_callsign:5>\xD8Z1AB<DXCC:3>2\xB2" "1<CALL:5>OZ1AB");
}

// One recoder serves a whole run.
TEST(RecordRecoder, RecodesRecordAfterRecord) {
    RecordRecoder recoder = Recoder(OutputCharset::Utf8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recoder.Recode("<NAME:1>\xE9"), "<NAME:2>\xC3\xA9");
    }
}

TEST(RecordRecoder, TextThatIsNoFieldIsRefused) {
    for (const std::string broken : {"NAME:1>x", "<NAME1>x", "<NAME:1x", "<NAME:2>x", "<NAME:-1>x", "<NAME:1 >x"}) {
        EXPECT_THROW(Recoder(OutputCharset::Utf8).Recode(broken), std::logic_error) << broken;
    }
}

}  // namespace
}  // namespace kestrane
