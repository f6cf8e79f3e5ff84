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

struct MonthAndDay {
    int month;
    int day;
};

std::optional<MonthAndDay> ReadMonthDay(std::string_view month, std::string_view day) {
    const std::optional<int> m = TwoDigitGroup(month);
    const std::optional<int> d = TwoDigitGroup(day);
    if (!m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    return MonthAndDay{*m, *d};
}

std::string MonthDayText(MonthAndDay date) {
    std::string value;
    AppendTwoDigits(value, date.month);
    AppendTwoDigits(value, date.day);
    return value;
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    switch (month) {
        case 2: return IsLeapYear(year) ? 29 : 28;
        case 4:
        case 6:
        case 9:
        case 11: return 30;
        default: return 31;
    }
}

std::optional<std::string> MonthDayValue(std::string_view month, std::string_view day) {
    const std::optional<MonthAndDay> date = ReadMonthDay(month, day);
    if (!date) return std::nullopt;
    return MonthDayText(*date);
}

std::optional<std::string> QsoDateFromGroups(std::string_view year, std::string_view month, std::string_view day) {
    const std::optional<int> yearGroup = ParseYearGroup(year);
    if (!yearGroup) return std::nullopt;
    const std::optional<MonthAndDay> date = ReadMonthDay(month, day);
    if (!date) return std::nullopt;
    const int fullYear = FourDigitYear(*yearGroup);
    if (date->day > DaysInMonth(fullYear, date->month)) return std::nullopt;
    return std::to_string(fullYear).append(MonthDayText(*date));
}

}  // namespace kestrane
