/*
 * Both readers drop a leading "=", pass the rest through RemoveOverrides and judge what is left. A
 * token "=A/B(5)" gives "A/B" from each, while "=AB" passes only ExactCallFromToken and "AB" only
 * AliasFromToken.
 */
#include "PrefixToken.h"

namespace kestrane::countryfile {

namespace {

char ClosingMarker(char opening) {
    switch (opening) {
        case '(': return ')';
        case '[': return ']';
        case '<': return '>';
        case '{': return '}';
        case '~': return '~';
        // The null character means "opens nothing", so a stray closing bracket falls here too and
        // stays in the text.
        default: return '\0';
    }
}

std::string RemoveOverrides(std::string_view token) {
    std::string out;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char closing = ClosingMarker(token[i]);
        if (closing == '\0') {
            out.push_back(token[i]);
            continue;
        }
        // Starting at i + 1 keeps "~", which closes itself, from matching its own opening:
        // "K(5)~-6~A" gives "KA".
        const std::size_t end = token.find(closing, i + 1);
        if (end == std::string_view::npos) break;
        i = end;
    }
    return out;
}

}  // namespace

std::optional<std::string> AliasFromToken(std::string_view token) {
    const bool exactCall = !token.empty() && token.front() == '=';
    if (exactCall) token.remove_prefix(1);
    // Markers go first: a position override holds a slash of its own.
    std::string alias = RemoveOverrides(token);
    if (alias.empty()) return std::nullopt;
    if (exactCall && alias.find('/') == std::string::npos) return std::nullopt;
    return alias;
}

std::optional<std::string> ExactCallFromToken(std::string_view token) {
    if (token.empty() || token.front() != '=') return std::nullopt;
    std::string call = RemoveOverrides(token.substr(1));
    if (call.empty()) return std::nullopt;
    return call;
}

}  // namespace kestrane::countryfile
