#include "QsoDate.h"

#include <array>
#include <charconv>
#include <chrono>

#include "ByteText.h"
#include "Trim.h"

namespace kestrane {
namespace {

// The group as two digits, or empty.
std::optional<int> TwoDigitGroup(std::string_view group) {
    if (group.size() != 2 || !IsDigit(group[1])) return std::nullopt;
    const char first = (group[0] == ' ' || group[0] == '\0') ? '0' : group[0];
    if (!IsDigit(first)) return std::nullopt;
    return (first - '0') * 10 + (group[1] - '0');
}

char* PutTwoDigits(char* text, int value) {
    text[0] = static_cast<char>('0' + value / 10);
    text[1] = static_cast<char>('0' + value % 10);
    return text + 2;
}

struct GroupPositions {
    std::size_t year;
    std::size_t month;
    std::size_t day;
};

// Zero-based offsets of the year, month and day groups, by DateOrder.
constexpr std::array<GroupPositions, 4> kPositions = {{{6, 0, 3}, {6, 3, 0}, {0, 3, 6}, {0, 6, 3}}};

}  // namespace

std::optional<int> ParseYearGroup(std::string_view group) {
    group = TrimStart(group.substr(0, group.find('\0')), [](char c) { return c == ' '; });
    const bool negative = group.starts_with('-');
    if (negative || group.starts_with('+')) group.remove_prefix(1);
    // Unsigned: a second sign after the first is no digit and fails the parse.
    unsigned value = 0;
    const char* const end = group.data() + group.size();
    const auto [stop, error] = std::from_chars(group.data(), end, value);
    if (group.empty() || error != std::errc() || stop != end) return std::nullopt;
    return negative ? -static_cast<int>(value) : static_cast<int>(value);
}

int FourDigitYear(int yearGroup) { return yearGroup >= 40 ? 1900 + yearGroup : 2000 + yearGroup; }

std::optional<std::string> QsoDateFromGroups(std::string_view year, std::string_view month, std::string_view day) {
    const std::optional<int> yearGroup = ParseYearGroup(year);
    const std::optional<int> m = TwoDigitGroup(month);
    const std::optional<int> d = TwoDigitGroup(day);
    if (!yearGroup || !m || !d) return std::nullopt;
    const int fullYear = FourDigitYear(*yearGroup);
    // The Gregorian calendar: February has 29 days in leap years only.
    const std::chrono::year_month_day date{std::chrono::year(fullYear), std::chrono::month(static_cast<unsigned>(*m)),
                                           std::chrono::day(static_cast<unsigned>(*d))};
    if (!date.ok()) return std::nullopt;
    // Built in place: every converted contact has a date. A two-byte group
    // gives a year from 1940 to 2039, always four digits.
    char text[8];
    char* out = text;
    for (const int pair : {fullYear / 100, fullYear % 100, *m, *d}) out = PutTwoDigits(out, pair);
    return std::string(text, sizeof text);
}

std::optional<std::string> QsoDateOfTextColumn(std::string_view column, DateOrder order) {
    if (column.size() != 8) return std::nullopt;
    const GroupPositions at = kPositions[static_cast<std::size_t>(order)];
    return QsoDateFromGroups(column.substr(at.year, 2), column.substr(at.month, 2), column.substr(at.day, 2));
}

}  // namespace kestrane
