#include "Band.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "AsciiLetters.h"
#include "ByteText.h"
#include "DecimalText.h"

namespace kestrane {
namespace {

// ADIF 3.1.4, Band enumeration: band, lower and upper frequency in MHz. The
// names are upper-cased; the edges are copied digit for digit, 5M's lower
// edge of 54.000001 included, which keeps it apart from 6M's upper edge.
constexpr std::array<Band, 33> kAdifBands = {{
    {"2190M", "0.1357", "0.1378"},   {"630M", "0.472", "0.479"},      {"560M", "0.501", "0.504"},
    {"160M", "1.8", "2.0"},          {"80M", "3.5", "4.0"},           {"60M", "5.06", "5.45"},
    {"40M", "7.0", "7.3"},           {"30M", "10.1", "10.15"},        {"20M", "14.0", "14.35"},
    {"17M", "18.068", "18.168"},     {"15M", "21.0", "21.45"},        {"12M", "24.890", "24.99"},
    {"10M", "28.0", "29.7"},         {"8M", "40", "45"},              {"6M", "50", "54"},
    {"5M", "54.000001", "69.9"},     {"4M", "70", "71"},              {"2M", "144", "148"},
    {"1.25M", "222", "225"},         {"70CM", "420", "450"},          {"33CM", "902", "928"},
    {"23CM", "1240", "1300"},        {"13CM", "2300", "2450"},        {"9CM", "3300", "3500"},
    {"6CM", "5650", "5925"},         {"3CM", "10000", "10500"},       {"1.25CM", "24000", "24250"},
    {"6MM", "47000", "47200"},       {"4MM", "75500", "81000"},       {"2.5MM", "119980", "123000"},
    {"2MM", "134000", "149000"},     {"1MM", "241000", "250000"},     {"SUBMM", "300000", "7500000"},
}};

// The name as old logs also write it, without its final M: the digits of a
// metre band ("20" for 20M) or a centimetre band cut after its C ("70C" for
// 70CM); empty for any other band. Digits with an M can only name a metre
// band, and a C with an M only a centimetre band, so such a form cannot
// stray into another band's name.
constexpr std::string_view WithoutFinalM(std::string_view name) {
    const std::string_view form = name.substr(0, name.size() - 1);
    return std::ranges::all_of(form, IsDigit) || form.ends_with('C') ? form : std::string_view();
}

// Each band's two names as keys (ShortTextKey), in the list's order: a
// logged band is told by two comparisons per band.
struct NameKeys {
    std::uint64_t name;
    std::uint64_t withoutFinalM;  // 0: none
};

constexpr std::array<NameKeys, kAdifBands.size()> kNameKeys = [] {
    std::array<NameKeys, kAdifBands.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = {ShortTextKey(kAdifBands[i].name), ShortTextKey(WithoutFinalM(kAdifBands[i].name))};
    }
    return keys;
}();

}  // namespace

std::span<const Band> AdifBands() { return kAdifBands; }

bool BandHolds(const Band& band, std::string_view freqMhz) {
    return CompareDecimals(band.lowerMhz, freqMhz) <= 0 && CompareDecimals(freqMhz, band.upperMhz) <= 0;
}

std::optional<Band> BandNamedBy(std::string_view loggedBand) {
    const std::uint64_t key = ShortTextKey(loggedBand);
    // Empty, or longer than any name.
    if (key == 0) return std::nullopt;
    for (std::size_t i = 0; i < kAdifBands.size(); ++i) {
        if (kNameKeys[i].name == key || kNameKeys[i].withoutFinalM == key) return kAdifBands[i];
    }
    return std::nullopt;
}

std::optional<Band> BandOfFrequency(std::string_view freqMhz) {
    if (!IsPlainDecimal(freqMhz)) return std::nullopt;
    std::optional<Band> found;
    for (const Band& band : kAdifBands) {
        if (!BandHolds(band, freqMhz)) continue;
        // The ranges do not overlap; should they ever, no band is a guess.
        if (found) return std::nullopt;
        found = band;
    }
    return found;
}

std::string_view AdifBand(std::string_view loggedBand, std::string_view freqMhz) {
    if (std::optional<Band> named = BandNamedBy(loggedBand)) return named->name;
    if (std::optional<Band> band = BandOfFrequency(freqMhz)) return band->name;
    return loggedBand;
}

}  // namespace kestrane
