#include "DateTimeModel.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <regex>

namespace kestrane::fuzz {
namespace {

std::string Trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Compiled once: building a regular expression costs far more than a run.
const std::regex kYearGroup(" *([+-]?[0-9]+)");
const std::regex kTwoDigits("[0-9][0-9]");
const std::regex kShortDigits("[0-9]{1,3}");
// Hours of one or two digits, minutes, maybe seconds; one separator, ':' or
// '.', the same one throughout.
const std::regex kSeparatedTime("([0-9]{1,2})([:.])([0-9]{2})(?:\\2([0-9]{2}))?");
const std::regex kClockTime("([01][0-9]|2[0-3])[0-5][0-9]([0-5][0-9])?");

// The year group up to a NUL byte: leading blanks, a sign, digits.
std::optional<int> ModelYear(std::string_view group) {
    const std::string text(group.substr(0, group.find('\0')));
    std::smatch parts;
    if (!std::regex_match(text, parts, kYearGroup)) return std::nullopt;
    const int value = std::stoi(parts[1].str());
    return value >= 40 ? 1900 + value : 2000 + value;
}

// A month or day group: two digits, a blank or NUL standing for a leading 0.
std::optional<unsigned> ModelGroup(std::string_view group) {
    std::string text(group);
    if (text.size() == 2 && (text[0] == ' ' || text[0] == '\0')) text[0] = '0';
    if (!std::regex_match(text, kTwoDigits)) return std::nullopt;
    return static_cast<unsigned>(std::stoi(text));
}

}  // namespace

std::optional<std::string> ModelQsoDate(std::string_view year, std::string_view month, std::string_view day) {
    const std::optional<int> y = ModelYear(year);
    const std::optional<unsigned> m = ModelGroup(month);
    const std::optional<unsigned> d = ModelGroup(day);
    if (!y || !m || !d) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*y}, std::chrono::month{*m}, std::chrono::day{*d}};
    if (!date.ok()) return std::nullopt;
    const auto twoDigits = [](unsigned value) { return std::string{char('0' + value / 10), char('0' + value % 10)}; };
    return std::to_string(*y) + twoDigits(*m) + twoDigits(*d);
}

std::optional<std::string> ModelTimeOn(std::string_view time) {
    std::string text = Trimmed(time);
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        text.pop_back();
        text = Trimmed(text);
    }
    std::smatch parts;
    if (std::regex_match(text, parts, kSeparatedTime)) {
        const std::string hours = parts[1].str();
        text = std::string(2 - hours.size(), '0') + hours + parts[3].str() + parts[4].str();
    } else if (std::regex_match(text, kShortDigits)) {
        text.insert(0, 4 - text.size(), '0');
    }
    if (text.empty() || std::regex_match(text, kClockTime)) return text;
    return std::nullopt;
}

std::string ModelTimeOff(std::string_view column) { return ModelTimeOn(column).value_or(std::string(column)); }

}  // namespace kestrane::fuzz
