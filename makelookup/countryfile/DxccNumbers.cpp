#include "DxccNumbers.h"

#include <charconv>
#include <ranges>
#include <vector>

#include "DxccNumbersText.h"

namespace kestrane::countryfile {
namespace {

// One entity per line: primary prefix, DXCC number and name, separated by
// tabs. The text is built in and checked by the tests, so it is trusted.
std::vector<KnownEntity> ParseKnownEntities(std::string_view text) {
    std::vector<KnownEntity> entities;
    for (const auto part : std::views::split(text, '\n')) {
        const std::string_view line(part.begin(), part.end());
        if (line.empty()) continue;  // after the last line feed
        const std::size_t number = line.find('\t') + 1;
        const std::size_t name = line.find('\t', number) + 1;
        KnownEntity entity{line.substr(0, number - 1), 0, line.substr(name)};
        std::from_chars(line.data() + number, line.data() + name - 1, entity.dxcc);
        entities.push_back(entity);
    }
    return entities;
}

}  // namespace

std::optional<KnownEntity> FindKnownEntity(std::string_view primaryPrefix) {
    static const std::vector<KnownEntity> kKnownEntities = ParseKnownEntities(kDxccNumbersText);
    for (const KnownEntity& entity : kKnownEntities) {
        if (entity.primaryPrefix == primaryPrefix) return entity;
    }
    return std::nullopt;
}

}  // namespace kestrane::countryfile
