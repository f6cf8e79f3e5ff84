#include "RadioModel.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace kestrane::fuzz {
namespace {

// ADIF 3.1.4, "Band" enumeration: each band's name and its lower and upper
// edge in MHz, transcribed from that table as it writes them (".1357",
// "7.0", "24.890"). Both edges belong to the band.
struct AdifBandRow {
    std::string_view name;
    std::string_view lower;
    std::string_view upper;
};
constexpr AdifBandRow kAdifBandTable[] = {
    {"2190m", ".1357", ".1378"},
    {"630m", ".472", ".479"},
    {"560m", ".501", ".504"},
    {"160m", "1.8", "2.0"},
    {"80m", "3.5", "4.0"},
    {"60m", "5.06", "5.45"},
    {"40m", "7.0", "7.3"},
    {"30m", "10.1", "10.15"},
    {"20m", "14.0", "14.35"},
    {"17m", "18.068", "18.168"},
    {"15m", "21.0", "21.45"},
    {"12m", "24.890", "24.99"},
    {"10m", "28.0", "29.7"},
    {"8m", "40", "45"},
    {"6m", "50", "54"},
    {"5m", "54.000001", "69.9"},
    {"4m", "70", "71"},
    {"2m", "144", "148"},
    {"1.25m", "222", "225"},
    {"70cm", "420", "450"},
    {"33cm", "902", "928"},
    {"23cm", "1240", "1300"},
    {"13cm", "2300", "2450"},
    {"9cm", "3300", "3500"},
    {"6cm", "5650", "5925"},
    {"3cm", "10000", "10500"},
    {"1.25cm", "24000", "24250"},
    {"6mm", "47000", "47200"},
    {"4mm", "75500", "81000"},
    {"2.5mm", "119980", "123000"},
    {"2mm", "134000", "149000"},
    {"1mm", "241000", "250000"},
    {"submm", "300000", "7500000"},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }
bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

bool SameLetters(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

// A non-negative decimal by its value: the digits before the point without
// leading zeros, those after it without trailing zeros. Compared digit by
// digit, so that no edge or logged value is rounded.
struct Decimal {
    std::string whole;
    std::string fraction;
};

// Digits, optionally a point and digits; the table's edges may also start
// at the point.
std::optional<Decimal> ReadDecimal(std::string_view text, bool wholeMayBeEmpty = false) {
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (!(AllDigits(whole) || (wholeMayBeEmpty && whole.empty() && point != std::string_view::npos))) {
        return std::nullopt;
    }
    if (point != std::string_view::npos && !AllDigits(fraction)) return std::nullopt;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    return Decimal{std::string(whole), std::string(fraction)};
}

bool LessOrEqual(const Decimal& a, const Decimal& b) {
    if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size();
    if (a.whole != b.whole) return a.whole < b.whole;
    // Without trailing zeros, fractions order as their digit strings do.
    return a.fraction <= b.fraction;
}

// The value times ten to the power places (3 or -3), in its shortest text.
std::string Shifted(const Decimal& value, int places) {
    // Zeros on both sides, so that the point can move three places either way.
    const std::string digits = "000" + value.whole + value.fraction + "000";
    const std::size_t point = static_cast<std::size_t>(3 + static_cast<long>(value.whole.size()) + places);
    std::string_view whole = std::string_view(digits).substr(0, point);
    std::string_view fraction = std::string_view(digits).substr(point);
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    std::string text(whole.empty() ? std::string_view("0") : whole);
    if (!fraction.empty()) text.append(".").append(fraction);
    return text;
}

bool Holds(const AdifBandRow& band, const Decimal& mhz) {
    return LessOrEqual(*ReadDecimal(band.lower, true), mhz) && LessOrEqual(mhz, *ReadDecimal(band.upper, true));
}

// The band whose range holds the frequency, when exactly one does.
const AdifBandRow* OnlyBandHolding(const Decimal& mhz) {
    const AdifBandRow* found = nullptr;
    for (const AdifBandRow& band : kAdifBandTable) {
        if (!Holds(band, mhz)) continue;
        if (found != nullptr) return nullptr;
        found = &band;
    }
    return found;
}

bool AnyBandHolds(const Decimal& mhz) {
    return std::any_of(std::begin(kAdifBandTable), std::end(kAdifBandTable),
                       [&mhz](const AdifBandRow& band) { return Holds(band, mhz); });
}

// The ADIF band a logged band names: its name in any letter case, the
// digits of a metre band, or a centimetre band's name without its final M.
const AdifBandRow* BandNamed(std::string_view logged) {
    for (const AdifBandRow& band : kAdifBandTable) {
        if (SameLetters(logged, band.name)) return &band;
        const std::string_view cut = band.name.substr(0, band.name.size() - 1);
        const bool metreBand = !band.name.ends_with("cm") && !band.name.ends_with("mm") && band.name != "submm";
        const bool centimetreBand = band.name.ends_with("cm");
        if (metreBand && AllDigits(logged) && logged == cut) return &band;
        if (centimetreBand && SameLetters(logged, cut)) return &band;
    }
    return nullptr;
}

std::string ModelFrequency(std::string_view logged, std::string_view band) {
    std::string_view number = logged;
    bool kilohertz = false;
    if (number.size() >= 3) {
        const std::string unit = Upper(number.substr(number.size() - 3));
        if (unit == "MHZ" || unit == "KHZ") {
            kilohertz = unit == "KHZ";
            number.remove_suffix(3);
            while (!number.empty() && IsBlankByte(number.back())) number.remove_suffix(1);
        }
    }
    std::string text(number);
    const std::size_t comma = text.find(',');
    if (comma != std::string::npos && AllDigits(text.substr(0, comma)) && AllDigits(text.substr(comma + 1))) {
        text[comma] = '.';
    }
    const std::optional<Decimal> value = ReadDecimal(text);
    if (!value) return std::string(logged);
    if (kilohertz) return Shifted(*value, -3);
    if (number.size() == logged.size() && AllDigits(text)) {
        const std::optional<Decimal> thousandth = ReadDecimal(Shifted(*value, -3));
        const AdifBandRow* named = BandNamed(band);
        const bool inKilohertz = named != nullptr ? Holds(*named, *thousandth)
                                                  : OnlyBandHolding(*thousandth) != nullptr && !AnyBandHolds(*value);
        if (inKilohertz) return Shifted(*value, -3);
    }
    return text;
}

std::string ModelBand(std::string_view logged, std::string_view freqMhz) {
    if (const AdifBandRow* named = BandNamed(logged)) return Upper(named->name);
    if (const std::optional<Decimal> mhz = ReadDecimal(freqMhz)) {
        if (const AdifBandRow* band = OnlyBandHolding(*mhz)) return Upper(band->name);
    }
    return std::string(logged);
}

struct ModeRow {
    std::string_view logged;
    std::string_view mode;
    std::string_view submode;
};
constexpr ModeRow kModeRows[] = {
    // Sidebands.
    {"USB", "SSB", "USB"},
    {"LSB", "SSB", "LSB"},
    // An old log's own spellings.
    {"BPSK31", "PSK31", ""},
    {"CW-R", "CW", ""},
    {"RTTY45", "RTTY", ""},
    // Names the .DAT log's three-byte mode field cuts short.
    {"RTY", "RTTY", ""},
    {"RTT", "RTTY", ""},
    {"SST", "SSTV", ""},
    {"HEL", "HELL", ""},
    {"AMT", "AMTOR", ""},
    {"MFS", "MFSK", ""},
    {"MT6", "MT63", ""},
    {"OLI", "OLIVIA", ""},
    {"DOM", "DOMINO", ""},
    {"THR", "THRB", ""},
};

std::string ModelPower(std::string_view logged) {
    std::size_t end = 0;
    while (end < logged.size() && IsDigit(logged[end])) ++end;
    if (end == 0) return std::string(logged);
    if (end + 1 < logged.size() && (logged[end] == '.' || logged[end] == ',') && IsDigit(logged[end + 1])) {
        for (end += 1; end < logged.size() && IsDigit(logged[end]); ++end) {
        }
    }
    std::string number(logged.substr(0, end));
    std::replace(number.begin(), number.end(), ',', '.');
    std::string_view unit = logged.substr(end);
    while (!unit.empty() && IsBlankByte(unit.front())) unit.remove_prefix(1);
    const std::string upperUnit = Upper(unit);
    if (upperUnit.empty() || upperUnit == "W") return number;
    if (upperUnit == "K" || upperUnit == "KW") return Shifted(*ReadDecimal(number), 3);
    return std::string(logged);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ModelRadioFields(std::string_view band, std::string_view freq,
                                                                  std::string_view mode, std::string_view power) {
    const std::string megahertz = ModelFrequency(freq, band);
    std::vector<std::pair<std::string, std::string>> fields = {{"BAND", ModelText(ModelBand(band, megahertz))},
                                                               {"FREQ", ModelText(megahertz)}};
    const ModeRow* row = std::find_if(std::begin(kModeRows), std::end(kModeRows),
                                      [mode](const ModeRow& r) { return SameLetters(mode, r.logged); });
    if (row == std::end(kModeRows)) {
        fields.emplace_back("MODE", ModelText(Upper(mode)));
    } else {
        fields.emplace_back("MODE", row->mode);
        if (!row->submode.empty()) fields.emplace_back("SUBMODE", row->submode);
    }
    fields.emplace_back("TX_PWR", ModelText(ModelPower(power)));
    return fields;
}

std::string ModelCqZone(std::string_view zone) { return AllDigits(zone) ? std::string(zone) : std::string(); }

}  // namespace kestrane::fuzz
