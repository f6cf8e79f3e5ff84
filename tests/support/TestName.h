#pragma once

#include <string>
#include <string_view>

namespace kestrane::testing {

// A name for a parameterised test case made from the text it is about:
// letters and digits stay, every other byte is spelt as a word, all joined
// by "_" ("A, B" gives "A_Comma_Space_B"; "" gives "Empty"). The name is
// stable from one listing to the next and can be typed in a filter. Text
// longer than 40 bytes is named by its first 12 and its length. gtest
// refuses two cases of one instantiation with the same name, so a clash
// cannot pass unseen.
std::string TestNameOf(std::string_view text);

}  // namespace kestrane::testing
