#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Latin1Text.h"

namespace kestrane::lookup {
namespace {

std::string Utf8Of(unsigned code) {
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

TEST(Latin1Text, EveryLatin1CharacterBecomesItsByte) {
    for (unsigned code = 0; code <= 0xFF; ++code)
        EXPECT_EQ(Latin1FromUtf8(Utf8Of(code)), std::string(1, static_cast<char>(code))) << code;
}

TEST(Latin1Text, EverythingElseBecomesAQuestionMarkEach) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"J\xC3\xB6rg", "J\xF6rg"},
        {"\xE2\x82\xAC" "5", "?5"},          // euro sign: outside Latin-1
        {"\xF0\x9F\x98\x80", "?"},           // four-byte character
        {"\xFF", "?"},                       // never part of UTF-8
        {"a\xC3", "a?"},                     // cut short at the end
        {"\xC3" "A", "?A"},                  // lead byte without continuation
        {"\xC0\xAF", "??"},                  // overlong form
        {"\xED\xA0\x80", "???"},             // surrogate
        {"\x80", "?"},                       // lone continuation
    };
    for (const auto& [utf8, latin1] : cases) EXPECT_EQ(Latin1FromUtf8(utf8), latin1);
}

}  // namespace
}  // namespace kestrane::lookup
