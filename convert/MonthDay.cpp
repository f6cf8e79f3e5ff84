#include "MonthDay.h"

#include "ByteText.h"

namespace kestrane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The group as two digits, or empty.
std::optional<int> TwoDigitGroup(std::string_view group) {
    if (group.size() != 2 || !IsDigit(group[1])) return std::nullopt;
    const char first = (group[0] == ' ' || group[0] == '\0') ? '0' : group[0];
    if (!IsDigit(first)) return std::nullopt;
    return (first - '0') * 10 + (group[1] - '0');
}

void AppendTwoDigits(std::string& text, int value) {
    text.push_back(static_cast<char>('0' + value / 10));
    text.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

std::optional<std::string> MonthDayValue(std::string_view month, std::string_view day) {
    const std::optional<int> m = TwoDigitGroup(month);
    const std::optional<int> d = TwoDigitGroup(day);
    if (!m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    std::string value;
    AppendTwoDigits(value, *m);
    AppendTwoDigits(value, *d);
    return value;
}

std::optional<std::string> QsoDateValue(std::string_view year, std::string_view month, std::string_view day) {
    const std::optional<int> yearGroup = ParseYearGroup(year);
    if (!yearGroup) return std::nullopt;
    const std::optional<std::string> monthDay = MonthDayValue(month, day);
    if (!monthDay) return std::nullopt;
    return std::to_string(FourDigitYear(*yearGroup)).append(*monthDay);
}

}  // namespace kestrane
