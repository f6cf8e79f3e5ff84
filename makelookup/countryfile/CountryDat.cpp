#include "CountryDat.h"

#include <algorithm>
#include <string>

#include "CountryFileBlank.h"
#include "CountryFileError.h"
#include "DxccNumbers.h"
#include "PrefixToken.h"
#include "Trim.h"

namespace kestrane::countryfile {

namespace {

constexpr std::size_t kHeaderFieldCount = 8;
constexpr std::size_t kNameField = 0;
constexpr std::size_t kPrimaryPrefixField = 7;

// One entity's text: its header and prefix list, without the closing ";".
struct EntityText {
    std::string_view text;
    std::size_t line = 0;
};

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
        fields.push_back(Trim(text.substr(0, colon), IsCountryFileBlank));
        text.remove_prefix(colon + 1);
    }
    return fields;
}

// No prefix or exact call holds a colon, so one in the list is the next
// entity's header: this entity lost the end of its list, ";" included.
void RefuseHeaderInPrefixList(const EntityText& entityText, std::string_view list) {
    const std::size_t colon = list.find(':');
    if (colon == std::string_view::npos) return;
    const auto listStart = static_cast<std::size_t>(list.data() - entityText.text.data());
    const std::string_view before = entityText.text.substr(0, listStart + colon);
    const std::size_t headerLine =
        entityText.line + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    throw CountryFileError(entityText.line, "the entity is cut short: its prefix list runs into the entity header " +
                                                std::string("on line ") + std::to_string(headerLine) +
                                                " without ending with \";\"");
}

CountryEntity ParseEntity(EntityText entityText) {
    std::string_view rest = entityText.text;
    const std::vector<std::string_view> fields = HeaderFields(rest, entityText.line);
    RefuseHeaderInPrefixList(entityText, rest);
    const std::string_view primaryPrefix = fields[kPrimaryPrefixField];
    if (fields[kNameField].empty()) throw CountryFileError(entityText.line, "the name is empty");
    if (primaryPrefix.empty()) throw CountryFileError(entityText.line, "the primary prefix is empty");
    const std::optional<KnownEntity> known = FindKnownEntity(primaryPrefix);
    if (!known) {
        throw CountryFileError(entityText.line, "the DXCC number of \"" + std::string(fields[kNameField]) +
                                                    "\" (primary prefix " + std::string(primaryPrefix) +
                                                    ") is not known; this form of the country file carries none: " +
                                                    "use its CSV form");
    }
    CountryEntity entity;
    entity.primaryPrefix = std::string(primaryPrefix);
    entity.name = std::string(known->name);
    entity.dxcc = known->dxcc;
    // Prefixes and exact calls are separated by commas; line breaks and
    // blanks around them are layout only.
    entity.prefixTokens = SplitPrefixList(rest, [](char c) { return c == ',' || IsCountryFileBlank(c); });
    entity.line = entityText.line;
    return entity;
}

// Cuts the text into entities at each ";", tracking line numbers.
std::vector<EntityText> SplitEntities(std::string_view text) {
    std::vector<EntityText> entities;
    std::size_t line = 1;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsCountryFileBlank(text[pos])) {
            if (text[pos] == '\n') ++line;
            ++pos;
        }
        if (pos == text.size()) return entities;
        const std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos) throw CountryFileError(line, "the prefix list does not end with \";\"");
        const std::string_view entity = text.substr(pos, end - pos);
        entities.push_back({entity, line});
        line += static_cast<std::size_t>(std::count(entity.begin(), entity.end(), '\n'));
        pos = end + 1;
    }
}

}  // namespace

std::vector<CountryEntity> ParseCountryDat(std::string_view text) {
    std::vector<CountryEntity> entities;
    for (const EntityText& entityText : SplitEntities(text)) entities.push_back(ParseEntity(entityText));
    return entities;
}

}  // namespace kestrane::countryfile
