#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane::lookup {

// The query language of the engine layer, a strict subset of SQL:
//
//   statement := SELECT * FROM name [WHERE comparison] [ORDER BY name [ASC] {, name [ASC]}]
//   criterion := comparison
//   comparison := name = literal
//
// Keywords and names ignore letter case; a name is a letter or underscore
// followed by letters, digits and underscores. A literal is enclosed in
// double quotes, with every double quote inside it written twice. Blanks,
// tabs and line breaks separate the parts. Anything else is rejected with a
// DatabaseError that quotes the whole text.

struct Comparison {
    std::string field;
    std::string value;  // the literal's text, its doubled quotes made single
};

struct SelectStatement {
    std::string table;
    std::optional<Comparison> filter;
    std::vector<std::string> orderBy;  // ascending, most significant first
    // Where the filter's literal stands in the statement text, quotes
    // included: [filterLiteralBegin, filterLiteralEnd).
    std::size_t filterLiteralBegin = 0;
    std::size_t filterLiteralEnd = 0;
};

SelectStatement ParseStatement(std::string_view statement);
Comparison ParseCriterion(std::string_view criterion);

// The text of a literal when text is exactly one literal, nothing before or
// after it; otherwise empty.
std::optional<std::string> DecodeWholeLiteral(std::string_view text);
// The same into value, whose memory is reused; false (value unspecified)
// when text is not exactly one literal.
bool DecodeWholeLiteral(std::string_view text, std::string& value);

// Writes text as a literal: wrapped in double quotes, inner double quotes
// doubled. Whatever the text holds, the literal reads back as exactly it.
std::string QuoteLiteral(std::string_view text);

}  // namespace kestrane::lookup
