#include "Frequency.h"

#include <algorithm>
#include <optional>

#include "AsciiLetters.h"
#include "Band.h"
#include "ByteText.h"
#include "DecimalText.h"

namespace kestrane {
namespace {

enum class Unit { None, Mhz, Khz };

struct Quantity {
    std::string number;  // a plain decimal, point made of any comma
    Unit unit;
};

bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

// The number and unit of a logged frequency; nothing when what precedes the
// unit is no number.
std::optional<Quantity> QuantityOf(std::string_view logged) {
    Unit unit = Unit::None;
    if (EndsWithIgnoringAsciiCase(logged, "MHz")) unit = Unit::Mhz;
    if (EndsWithIgnoringAsciiCase(logged, "kHz")) unit = Unit::Khz;
    if (unit != Unit::None) logged = TrimEnd(logged.substr(0, logged.size() - 3), IsControlOrBlank);
    std::string number = WithDecimalPoint(logged);
    if (!IsPlainDecimal(number)) return std::nullopt;
    return Quantity{std::move(number), unit};
}

std::string Khz(std::string_view number) { return ShiftedDecimal(number, -3); }

// A bare count of digits is a kHz value when the record's band says so, or,
// without a band to ask, when only kHz puts it in a band.
bool IsKhzCount(std::string_view digits, std::string_view loggedBand) {
    if (!std::ranges::all_of(digits, IsDigit)) return false;
    const std::string asMhz = Khz(digits);
    if (const std::optional<Band> band = BandNamedBy(loggedBand)) return BandHolds(*band, asMhz);
    return BandOfFrequency(asMhz).has_value() && !BandOfFrequency(digits).has_value();
}

// Digits, one point, digits: MHz, as nearly every log writes it. One pass of
// its own, as it looks at the frequency of every record.
bool IsMhzWithPoint(std::string_view logged) {
    std::size_t points = 0;
    for (const char c : logged) {
        if (c == '.') {
            ++points;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return points == 1 && logged.front() != '.' && logged.back() != '.';
}

}  // namespace

std::string_view AdifFrequency(std::string_view loggedFreq, std::string_view loggedBand, std::string& rewritten) {
    if (IsMhzWithPoint(loggedFreq)) return loggedFreq;
    std::optional<Quantity> quantity = QuantityOf(loggedFreq);
    if (!quantity) return loggedFreq;
    const bool khz =
        quantity->unit == Unit::Khz || (quantity->unit == Unit::None && IsKhzCount(quantity->number, loggedBand));
    rewritten = khz ? Khz(quantity->number) : std::move(quantity->number);
    return rewritten;
}

}  // namespace kestrane
