#include "CountryFile.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "DxccNumbersText.h"
#include "Trim.h"

namespace kestrane::countryfile {

namespace {

// The blanks of a country file in either form, around its fields and
// between its prefixes.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The tokens of a prefix list as written, split at every byte of
// separators; runs of separators give no empty tokens.
std::vector<std::string> SplitPrefixList(std::string_view list, std::string_view separators) {
    std::vector<std::string> tokens;
    for (std::size_t start = 0; (start = list.find_first_not_of(separators, start)) != std::string_view::npos;) {
        // The last token runs to the end of the list (end is npos).
        const std::size_t end = list.find_first_of(separators, start);
        tokens.emplace_back(list.substr(start, end - start));
        start = end;
    }
    return tokens;
}

// The text up to the next line feed, which is taken off text with it. A
// plain find rather than std::views::split, which not every standard
// library that clang builds with accepts over a string_view.
std::string_view TakeLine(std::string_view& text) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return line;
}

std::size_t LineBreaksIn(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// ---- The CSV form.

constexpr std::size_t kCsvFieldCount = 10;
constexpr std::size_t kCsvPrimaryPrefixField = 0;
constexpr std::size_t kCsvNameField = 1;
constexpr std::size_t kCsvDxccField = 2;
constexpr std::size_t kCsvPrefixListField = 9;
// The lookup database stores text of at most 255 characters.
constexpr std::size_t kMaxTextLength = 255;

// Splits at commas; a field in double quotes may hold commas, and a doubled
// quote inside it stands for one quote.
std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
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
    const std::string_view text = Trim(field, IsBlank);
    if (text.empty()) throw CountryFileError(line, what + " is empty");
    if (text.size() > kMaxTextLength) throw CountryFileError(line, what + " is longer than 255 characters");
    return std::string(text);
}

std::int32_t ParseDxcc(std::string_view field, std::size_t line) {
    const std::string_view text = Trim(field, IsBlank);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw CountryFileError(line, "the DXCC number \"" + std::string(text) + "\" is not a number");
    }
    return value;
}

// The ";" is the only sign that a line arrived whole: a download cut
// inside the prefix list still leaves ten fields.
std::vector<std::string> CsvPrefixListTokens(std::string_view field, std::size_t line) {
    std::string_view list = Trim(field, IsBlank);
    if (list.empty() || list.back() != ';') {
        throw CountryFileError(line, "the prefix list does not end with \";\"; the line is cut short");
    }
    list.remove_suffix(1);
    return SplitPrefixList(list, " \t");
}

CountryEntity ParseCsvLine(std::string_view text, std::size_t line) {
    const std::vector<std::string> fields = SplitFields(text);
    if (fields.size() != kCsvFieldCount) {
        throw CountryFileError(line, "expected 10 comma-separated fields, found " + std::to_string(fields.size()));
    }
    CountryEntity entity;
    entity.primaryPrefix = CheckedText(fields[kCsvPrimaryPrefixField], "the primary prefix", line);
    entity.name = CheckedText(fields[kCsvNameField], "the name", line);
    entity.dxcc = ParseDxcc(fields[kCsvDxccField], line);
    entity.prefixTokens = CsvPrefixListTokens(fields[kCsvPrefixListField], line);
    entity.line = line;
    return entity;
}

// ---- The text form.

constexpr std::size_t kHeaderFieldCount = 8;
constexpr std::size_t kHeaderNameField = 0;
constexpr std::size_t kHeaderPrimaryPrefixField = 7;

struct KnownEntity {
    std::int32_t dxcc = 0;
    std::string_view name;
};

// The DXCC numbers that the text form leaves out. The CSV form carries each
// entity's number; the text form names the entity only by its primary
// prefix, so these numbers are kept in dxcc-numbers.tsv (every entity of
// the country file of May 2023, Debian's hamradio-files 20230502, in its
// order), with the names that the CSV form gives, so that both forms build
// the same tables. One entity per line: primary prefix ("*" included, as
// the country file writes it), DXCC number and name, separated by tabs.
// The text is built in and checked by the tests, so it is trusted.
// Nothing for a prefix that the country file did not know when the table
// was made.
std::optional<KnownEntity> FindKnownEntity(std::string_view primaryPrefix) {
    for (std::string_view rest = kDxccNumbersText; !rest.empty();) {
        std::string_view line = TakeLine(rest);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.substr(0, tab) != primaryPrefix) continue;
        line.remove_prefix(tab + 1);
        KnownEntity entity{0, line.substr(line.find('\t') + 1)};
        std::from_chars(line.data(), line.data() + line.size(), entity.dxcc);  // stops at the tab
        return entity;
    }
    return std::nullopt;
}

// Splits off the header's eight fields; the rest of the text is the prefix
// list. The header is one line: were its fields sought further, a header
// cut short would take the missing ones from the next entity's header.
std::vector<std::string_view> HeaderFields(std::string_view& text, std::size_t line) {
    std::vector<std::string_view> fields;
    while (fields.size() < kHeaderFieldCount) {
        const std::size_t colon = text.find(':');
        if (colon == std::string_view::npos || colon > text.find('\n')) {
            throw CountryFileError(line, "expected an entity header of 8 colon-terminated fields, found " +
                                             std::to_string(fields.size()));
        }
        fields.push_back(Trim(text.substr(0, colon), IsBlank));
        text.remove_prefix(colon + 1);
    }
    return fields;
}

// One entity's text, its header and prefix list without the closing ";",
// which starts on line.
CountryEntity ParseDatEntity(std::string_view text, std::size_t line) {
    std::string_view list = text;
    const std::vector<std::string_view> fields = HeaderFields(list, line);
    // No prefix or exact call holds a colon, so one in the list is the next
    // entity's header: this entity lost the end of its list, ";" included.
    if (const std::size_t colon = list.find(':'); colon != std::string_view::npos) {
        const auto listStart = static_cast<std::size_t>(list.data() - text.data());
        const std::size_t headerLine = line + LineBreaksIn(text.substr(0, listStart + colon));
        throw CountryFileError(line, "the entity is cut short: its prefix list runs into the entity header on line " +
                                         std::to_string(headerLine) + " without ending with \";\"");
    }
    const std::string_view name = fields[kHeaderNameField];
    const std::string_view primaryPrefix = fields[kHeaderPrimaryPrefixField];
    if (name.empty()) throw CountryFileError(line, "the name is empty");
    if (primaryPrefix.empty()) throw CountryFileError(line, "the primary prefix is empty");
    const std::optional<KnownEntity> known = FindKnownEntity(primaryPrefix);
    if (!known) {
        throw CountryFileError(line, "the DXCC number of \"" + std::string(name) + "\" (primary prefix " +
                                         std::string(primaryPrefix) +
                                         ") is not known; this form of the country file carries none: " +
                                         "use its CSV form");
    }
    CountryEntity entity;
    entity.primaryPrefix = std::string(primaryPrefix);
    entity.name = std::string(known->name);
    entity.dxcc = known->dxcc;
    // Prefixes and exact calls are separated by commas; line breaks and
    // blanks around them are layout only.
    entity.prefixTokens = SplitPrefixList(list, ", \t\r\n");
    entity.line = line;
    return entity;
}

}  // namespace

std::vector<CountryEntity> ParseCountryCsv(std::string_view text) {
    std::vector<CountryEntity> entities;
    std::size_t lineNumber = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::string_view line = TakeLine(rest);
        ++lineNumber;
        if (!Trim(line, IsBlank).empty()) entities.push_back(ParseCsvLine(line, lineNumber));
    }
    return entities;
}

// Cuts the text into entities at each ";", tracking line numbers.
std::vector<CountryEntity> ParseCountryDat(std::string_view text) {
    std::vector<CountryEntity> entities;
    std::size_t line = 1;
    while (true) {
        const std::string_view blanks = text.substr(0, text.size() - TrimStart(text, IsBlank).size());
        line += LineBreaksIn(blanks);
        text.remove_prefix(blanks.size());
        if (text.empty()) return entities;
        const std::size_t end = text.find(';');
        if (end == std::string_view::npos) throw CountryFileError(line, "the prefix list does not end with \";\"");
        entities.push_back(ParseDatEntity(text.substr(0, end), line));
        line += LineBreaksIn(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
}

CountryFileForm DetectCountryFileForm(std::string_view text) {
    text = TrimStart(text, IsBlank);
    const std::string_view firstLine = TrimEnd(text.substr(0, text.find('\n')), IsBlank);
    return !firstLine.empty() && firstLine.back() == ':' ? CountryFileForm::Text : CountryFileForm::Csv;
}

std::vector<CountryEntity> ParseCountryFile(std::string_view text) {
    return DetectCountryFileForm(text) == CountryFileForm::Text ? ParseCountryDat(text) : ParseCountryCsv(text);
}

}  // namespace kestrane::countryfile
