#include "MonthDay.h"

#include <charconv>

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

char* PutTwoDigits(char* text, int value) {
    text[0] = static_cast<char>('0' + value / 10);
    text[1] = static_cast<char>('0' + value % 10);
    return text + 2;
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

char* PutMonthDay(char* text, MonthAndDay date) { return PutTwoDigits(PutTwoDigits(text, date.month), date.day); }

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
    char text[4];
    return std::string(text, PutMonthDay(text, *date));
}

std::optional<std::string> QsoDateFromGroups(std::string_view year, std::string_view month, std::string_view day) {
    const std::optional<int> yearGroup = ParseYearGroup(year);
    if (!yearGroup) return std::nullopt;
    const std::optional<MonthAndDay> date = ReadMonthDay(month, day);
    if (!date) return std::nullopt;
    const int fullYear = FourDigitYear(*yearGroup);
    if (date->day > DaysInMonth(fullYear, date->month)) return std::nullopt;
    // Built in place: every converted contact has a date.
    char text[16];
    char* end = std::to_chars(text, text + sizeof text - 4, fullYear).ptr;
    return std::string(text, PutMonthDay(end, *date));
}

}  // namespace kestrane
