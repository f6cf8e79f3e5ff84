/*
 * Runs TrimStart, TrimEnd and Trim over one table of texts, each with the predicate that decides
 * what is blank, and compares all three results per row.
 */
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Trim.h"

namespace kestrane {
namespace {

bool IsSpace(char c) { return c == ' '; }
// Without the cast, a signed char of 0xA0 would be -96 and count as blank.
bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

struct TrimCase {
    std::string_view text;
    bool (*isBlank)(char);
    std::string_view start;  // TrimStart
    std::string_view end;    // TrimEnd
    std::string_view both;   // Trim
};

TEST(Trim, RemovesOnlyTheCallersBlanksAtEachEnd) {
    using namespace std::string_view_literals;
    // The texts with NUL bytes need the sv suffix: built from a plain literal, a view ends at the
    // first NUL, so "\0 x\0" would be empty.
    const std::vector<TrimCase> cases = {
        {"  a b  ", IsSpace, "a b  ", "  a b", "a b"},
        {"\t a \t", IsSpace, "\t a \t", "\t a \t", "\t a \t"},
        {"\t a \t", IsControlOrBlank, "a \t", "\t a", "a"},
        {"\0 x\0"sv, IsControlOrBlank, "x\0"sv, "\0 x"sv, "x"},
        {"   ", IsSpace, "", "", ""},
        {"", IsSpace, "", "", ""},
        {"\xA0x\xA0", IsControlOrBlank, "\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0"},  // 160 is no blank
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(TrimStart(c.text, c.isBlank), c.start) << c.text;
        EXPECT_EQ(TrimEnd(c.text, c.isBlank), c.end) << c.text;
        EXPECT_EQ(Trim(c.text, c.isBlank), c.both) << c.text;
    }
}

}  // namespace
}  // namespace kestrane
