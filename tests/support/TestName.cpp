/*
 * Turns arbitrary bytes into a test name made of letters, digits and underscores. TestNameOf walks
 * the text once, copying runs of letters and digits and asking WordFor to spell every other byte.
 * Long text takes a second path that names only its start and adds the length.
 */
#include "TestName.h"

#include <array>
#include <cstdio>

namespace kestrane::testing {
namespace {

// Compares ranges instead of calling isalnum, so the result does not hang on the locale and bytes
// above 127 are never letters.
bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

std::string WordFor(char c) {
    switch (c) {
        case ' ': return "Space";
        case '\t': return "Tab";
        case '\r': return "CR";
        case '\n': return "LF";
        case '\0': return "NUL";
        case '\x1A': return "CtrlZ";
        case ',': return "Comma";
        case '"': return "Quote";
        case '\'': return "Apostrophe";
        case '/': return "Slash";
        case '\\': return "Backslash";
        case ':': return "Colon";
        case ';': return "Semicolon";
        case '.': return "Dot";
        case '-': return "Dash";
        case '+': return "Plus";
        case '=': return "Equals";
        case '*': return "Star";
        case '~': return "Tilde";
        case '_': return "Underscore";
        case '(': return "OpenParen";
        case ')': return "CloseParen";
        case '[': return "OpenBracket";
        case ']': return "CloseBracket";
        case '{': return "OpenBrace";
        case '}': return "CloseBrace";
        case '<': return "Less";
        case '>': return "Greater";
        default: break;
    }
    std::array<char, 4> hex{};
    // The cast keeps a negative char from being widened with its sign: byte E9 prints as "E9",
    // where FFFFFFE9 would be cut to "FFF" by the four-byte buffer.
    std::snprintf(hex.data(), hex.size(), "%02X", static_cast<unsigned char>(c));
    return std::string("x") + hex.data();
}

}  // namespace

std::string TestNameOf(std::string_view text) {
    constexpr std::size_t kLongest = 40;
    constexpr std::size_t kShownOfLong = 12;
    if (text.size() > kLongest) {
        // The recursion ends after one step, because 12 bytes are below the limit of 40.
        return TestNameOf(text.substr(0, kShownOfLong)) + "_etc_" + std::to_string(text.size()) + "_bytes";
    }
    if (text.empty()) return "Empty";
    std::string name;
    bool inWord = false;  // the last byte was a letter or digit
    for (const char c : text) {
        const bool letterOrDigit = IsLetterOrDigit(c);
        // Only two neighbouring letters or digits stay unseparated: "AB,C" becomes "AB", then
        // "_Comma", then "_C".
        if (!name.empty() && !(letterOrDigit && inWord)) name += '_';
        name += letterOrDigit ? std::string(1, c) : WordFor(c);
        inWord = letterOrDigit;
    }
    return name;
}

}  // namespace kestrane::testing
