#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::countryfile {

// The tokens of a prefix list as written, split at every byte for which
// isSeparator holds; runs of separators give no empty tokens.
template <typename IsSeparator>
std::vector<std::string> SplitPrefixList(std::string_view list, IsSeparator isSeparator) {
    std::vector<std::string> tokens(1);
    for (const char c : list) {
        if (!isSeparator(c)) {
            tokens.back().push_back(c);
        } else if (!tokens.back().empty()) {
            tokens.emplace_back();
        }
    }
    if (tokens.back().empty()) tokens.pop_back();
    return tokens;
}

// A prefix-list token loses the country file's override markers first:
// (nn) CQ zone, [nn] ITU zone, <lat/lon> position, {cc} continent and
// ~tz~ UTC offset. An opened marker that never closes ends the token.

// The Alias pfx that a prefix-list token yields: a prefix as it stands, an
// exact call ("=" in front) only when it contains a slash. The resolver
// treats every Alias row as a prefix, so an exact call without a slash,
// such as =AH6K for a mainland station, would capture AH6KO and every
// other call that starts with it. Nothing for a token that is empty once
// its markers are gone.
std::optional<std::string> AliasFromToken(std::string_view token);

// The Exact call that a prefix-list token yields: the call of an "=" token
// without its markers, slash or not. Nothing for a prefix or for a token
// that is empty once its markers are gone.
std::optional<std::string> ExactCallFromToken(std::string_view token);

}  // namespace kestrane::countryfile
