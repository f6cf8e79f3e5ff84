#include "DecimalText.h"

#include <algorithm>

#include "ByteText.h"

namespace kestrane {
namespace {

bool AllDigits(std::string_view text) { return !text.empty() && std::ranges::all_of(text, IsDigit); }

struct DecimalDigits {
    std::string_view whole;
    std::string_view fraction;  // empty when there is no point
};

// The digits of a plain decimal either side of its point, with the zeros
// that carry no value gone.
DecimalDigits SignificantDigits(std::string_view decimal) {
    const std::size_t point = decimal.find('.');
    DecimalDigits digits{decimal.substr(0, point),
                       point == std::string_view::npos ? std::string_view() : decimal.substr(point + 1)};
    digits.whole = TrimStart(digits.whole, [](char c) { return c == '0'; });
    digits.fraction = TrimEnd(digits.fraction, [](char c) { return c == '0'; });
    return digits;
}

// "0012.3400" -> "12.34", "000" -> "0", "0.50" -> "0.5", "7." -> "7".
std::string Shortest(std::string_view decimal) {
    const DecimalDigits digits = SignificantDigits(decimal);
    std::string text = digits.whole.empty() ? std::string("0") : std::string(digits.whole);
    if (!digits.fraction.empty()) text.append(".").append(digits.fraction);
    return text;
}

}  // namespace

bool IsPlainDecimal(std::string_view text) {
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return AllDigits(text);
    return AllDigits(text.substr(0, point)) && AllDigits(text.substr(point + 1));
}

std::string WithDecimalPoint(std::string_view text) {
    std::string value(text);
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && AllDigits(text.substr(0, comma)) && AllDigits(text.substr(comma + 1))) {
        value[comma] = '.';
    }
    return value;
}

std::strong_ordering CompareDecimals(std::string_view a, std::string_view b) {
    const DecimalDigits left = SignificantDigits(a);
    const DecimalDigits right = SignificantDigits(b);
    // Without leading zeros, more whole digits make the larger number.
    if (left.whole.size() != right.whole.size()) return left.whole.size() <=> right.whole.size();
    if (const auto whole = left.whole.compare(right.whole); whole != 0) return whole <=> 0;
    // Without trailing zeros, fractions order as their digits do: "5" < "51".
    return left.fraction.compare(right.fraction) <=> 0;
}

std::string ShiftedDecimal(std::string_view decimal, int places) {
    const std::size_t point = decimal.find('.');
    std::string digits(decimal.substr(0, point));
    if (point != std::string_view::npos) digits.append(decimal.substr(point + 1));
    // Where the point goes, counted in digits from the left.
    const long newPoint = static_cast<long>(point == std::string_view::npos ? decimal.size() : point) + places;
    if (newPoint <= 0) {
        digits.insert(0, std::string(static_cast<std::size_t>(-newPoint), '0'));
        digits.insert(0, "0.");
    } else if (static_cast<std::size_t>(newPoint) >= digits.size()) {
        digits.append(static_cast<std::size_t>(newPoint) - digits.size(), '0');
    } else {
        digits.insert(static_cast<std::size_t>(newPoint), ".");
    }
    return Shortest(digits);
}

}  // namespace kestrane
