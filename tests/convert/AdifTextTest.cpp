#include <gtest/gtest.h>

#include "AdifText.h"

namespace kestrane {
namespace {

TEST(AdifText, FieldCarriesByteLengthAndEmptyValueStaysAField) {
    std::string record;
    AppendField(record, "<CALL:", "N0CALL");
    AppendField(record, "<NOTES:", "");
    AppendField(record, "<NAME:", "J\xF6rg");  // Latin-1: one byte per letter
    EXPECT_EQ(record, "<CALL:6>N0CALL<NOTES:0><NAME:4>J\xF6rg");
}

TEST(AdifText, HeaderIsTwoLinesWithVersionAndSupportAddress) {
    EXPECT_EQ(AdifHeader("2.0", "help@example.org"),
              "ADIF conversion by Varnhold <ADIF_VER:3>2.0\r\nFor support: help@example.org<EOH>\r\n");
}

}  // namespace
}  // namespace kestrane
