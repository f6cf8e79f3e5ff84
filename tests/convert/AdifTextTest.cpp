#include <string>

#include <gtest/gtest.h>

#include "AdifText.h"

namespace kestrane {
namespace {

TEST(AdifText, FieldCarriesByteLengthAndEmptyValueStaysAField) {
    ByteBuffer record;
    AppendField(record, "<CALL:", "N0CALL");
    AppendField(record, "<NOTES:", "");
    AppendField(record, "<NAME:", "J\xF6rg");  // Latin-1: one byte per letter
    EXPECT_EQ(record.View(), "<CALL:6>N0CALL<NOTES:0><NAME:4>J\xF6rg");
}

// The length has as many digits as it needs, without leading zeros, and a
// field appended to a longer record grows it without losing what it held.
class FieldLength : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FieldLength, IsWrittenInDecimal) {
    const std::size_t length = GetParam();
    const std::string value(length, 'v');
    ByteBuffer record;
    const std::string before(300, 'r');
    record.Append(before);
    AppendField(record, "<NOTES:", value);
    EXPECT_EQ(record.View(), before + "<NOTES:" + std::to_string(length) + ">" + value);
}

INSTANTIATE_TEST_SUITE_P(Lengths, FieldLength, ::testing::Values(1, 9, 10, 99, 100, 999, 1000, 65536, 1048576));

TEST(AdifText, HeaderIsTwoLinesWithVersionAndSupportAddress) {
    EXPECT_EQ(AdifHeader("2.0", "help@example.org"),
              "ADIF conversion by Varnhold <ADIF_VER:3>2.0\r\nFor support: help@example.org<EOH>\r\n");
}

}  // namespace
}  // namespace kestrane
