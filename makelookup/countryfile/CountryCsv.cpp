/*
 * Turns CSV text into entity records, one for each line that is not blank. ParseCountryCsv cuts
 * the text at line breaks and passes each line with its number to ParseLine, which splits it into
 * fields, checks their count and converts the four it keeps. The helpers share no state, and the
 * line number travels along only for error messages. The first bad line throws, so a caller gets
 * every entity or none.
 */
#include "CountryCsv.h"

#include <charconv>
#include <ranges>

#include "CountryFileBlank.h"
#include "CountryFileError.h"
#include "PrefixToken.h"
#include "Trim.h"

namespace kestrane::countryfile {

namespace {

constexpr std::size_t kFieldCount = 10;
constexpr std::size_t kPrimaryPrefixField = 0;
constexpr std::size_t kNameField = 1;
constexpr std::size_t kDxccField = 2;
constexpr std::size_t kPrefixListField = 9;
// The lookup database stores text of at most 255 characters.
constexpr std::size_t kMaxTextLength = 255;

// Splits at commas; a field in double quotes may hold commas, and a doubled
// quote inside it stands for one quote.
std::vector<std::string> SplitFields(std::string_view line) {
    // Starting with one empty field keeps empty fields in place: "a,,b" gives three, the middle
    // one empty.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the single quote, which would otherwise close the field: """" opens, adds
        // one quote and closes.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back().push_back('"');
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

std::string CheckedText(std::string_view field, const std::string& what, std::size_t line) {
    const std::string_view text = Trim(field, IsCountryFileBlank);
    if (text.empty()) throw CountryFileError(line, what + " is empty");
    if (text.size() > kMaxTextLength) throw CountryFileError(line, what + " is longer than 255 characters");
    return std::string(text);
}

std::int32_t ParseDxcc(std::string_view field, std::size_t line) {
    const std::string_view text = Trim(field, IsCountryFileBlank);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops quietly at the first character that is not part of the number, so "29x"
    // yields 29 and only the end check refuses it; a value too large for 32 bits sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw CountryFileError(line, "the DXCC number \"" + std::string(text) + "\" is not a number");
    }
    return value;
}

// The ";" is the only sign that a line arrived whole: a download cut
// inside the prefix list still leaves ten fields.
std::vector<std::string> PrefixListTokens(std::string_view field, std::size_t line) {
    std::string_view list = Trim(field, IsCountryFileBlank);
    if (list.empty() || list.back() != ';') {
        throw CountryFileError(line, "the prefix list does not end with \";\"; the line is cut short");
    }
    list.remove_suffix(1);
    return SplitPrefixList(list, [](char c) { return c == ' ' || c == '\t'; });
}

CountryEntity ParseLine(std::string_view text, std::size_t line) {
    const std::vector<std::string> fields = SplitFields(text);
    // Checked before any field is read by index; an unquoted comma in a name makes eleven fields
    // and is refused here.
    if (fields.size() != kFieldCount) {
        throw CountryFileError(line, "expected 10 comma-separated fields, found " + std::to_string(fields.size()));
    }
    CountryEntity entity;
    entity.primaryPrefix = CheckedText(fields[kPrimaryPrefixField], "the primary prefix", line);
    entity.name = CheckedText(fields[kNameField], "the name", line);
    entity.dxcc = ParseDxcc(fields[kDxccField], line);
    entity.prefixTokens = PrefixListTokens(fields[kPrefixListField], line);
    entity.line = line;
    return entity;
}

}  // namespace

std::vector<CountryEntity> ParseCountryCsv(std::string_view text) {
    std::vector<CountryEntity> entities;
    std::size_t lineNumber = 0;
    for (const auto part : std::views::split(text, '\n')) {
        const std::string_view line(part.begin(), part.end());
        // Counted before the blank test, so skipped lines still count and messages match the
        // file's own numbering.
        ++lineNumber;
        if (!Trim(line, IsCountryFileBlank).empty()) entities.push_back(ParseLine(line, lineNumber));
    }
    return entities;
}

}  // namespace kestrane::countryfile
