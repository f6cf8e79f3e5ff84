#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "LookupDatabaseContent.h"
#include "TestName.h"

namespace kestrane::countryfile {
namespace {

struct TokenCase {
    const char* token;
    std::optional<std::string> alias;
};

void PrintTo(const TokenCase& c, std::ostream* out) { *out << '"' << c.token << '"'; }

class AliasFromTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(AliasFromTokenTest, YieldsTheExpectedAlias) { EXPECT_EQ(AliasFromToken(GetParam().token), GetParam().alias); }

INSTANTIATE_TEST_SUITE_P(
    Tokens, AliasFromTokenTest,
    ::testing::Values(
        // Prefixes stand as they are, markers removed.
        TokenCase{"KH6", "KH6"}, TokenCase{"AA0(4)[7]", "AA0"}, TokenCase{"VK9X{OC}", "VK9X"},
        TokenCase{"R8(17)[31]<55.0/83.0>{AS}~-7.0~", "R8"}, TokenCase{"3D2/c", "3D2/c"},
        // Exact calls only with a slash of their own.
        TokenCase{"=N2NL/MM(7)", "N2NL/MM"}, TokenCase{"=IT9ACJ/I/BO", "IT9ACJ/I/BO"},
        TokenCase{"=AH6K(5)[8]", std::nullopt}, TokenCase{"=AH6K", std::nullopt},
        // A position override's slash does not count.
        TokenCase{"=W1AW<41.7/72.7>", std::nullopt}, TokenCase{"=W1AW/KH6<21.0/157.0>", "W1AW/KH6"},
        // Nothing left, or a marker that never closes.
        TokenCase{"=", std::nullopt}, TokenCase{"", std::nullopt}, TokenCase{"(5)[8]", std::nullopt},
        TokenCase{"K1(5", "K1"}, TokenCase{"=K1/P[", "K1/P"}),
    [](const auto& info) { return testing::TestNameOf(info.param.token); });

class ExactCallFromTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ExactCallFromTokenTest, YieldsTheExpectedCall) {
    EXPECT_EQ(ExactCallFromToken(GetParam().token), GetParam().alias);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, ExactCallFromTokenTest,
    ::testing::Values(
        // Every "=" token, with or without a slash, markers removed.
        TokenCase{"=AH6K", "AH6K"}, TokenCase{"=AH6K(5)[8]", "AH6K"}, TokenCase{"=N2NL/MM(7)", "N2NL/MM"},
        TokenCase{"=W1AW<41.7/72.7>", "W1AW"}, TokenCase{"=R25EMW(17)[19]{AS}~-7.0~", "R25EMW"},
        // Prefixes are no exact calls.
        TokenCase{"KH6", std::nullopt}, TokenCase{"3D2/c", std::nullopt}, TokenCase{"K=1", std::nullopt},
        // Nothing left, or a marker that never closes.
        TokenCase{"=", std::nullopt}, TokenCase{"=(5)", std::nullopt}, TokenCase{"", std::nullopt},
        TokenCase{"=K1/P[", "K1/P"}),
    [](const auto& info) { return testing::TestNameOf(info.param.token); });

}  // namespace
}  // namespace kestrane::countryfile
