#pragma once

// The DXCC numbers that the text form of the country file leaves out. The
// CSV form carries each entity's number; the text form names the entity
// only by its primary prefix, so these numbers are kept in dxcc-numbers.tsv
// (every entity of the country file of May 2023, Debian's hamradio-files
// 20230502, in its order), with the names that the CSV form gives, so that
// both forms build the same tables.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrane::countryfile {

struct KnownEntity {
    std::string_view primaryPrefix;  // "*" included, as the country file writes it
    std::int32_t dxcc = 0;
    std::string_view name;
};

// The entity with exactly this primary prefix; nothing for a prefix that
// the country file did not know when this table was made.
std::optional<KnownEntity> FindKnownEntity(std::string_view primaryPrefix);

}  // namespace kestrane::countryfile
