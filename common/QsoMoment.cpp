#include "QsoMoment.h"

namespace kestrane {
namespace {

// Adds text's digits to value, as more digits of the same number; false
// when text holds anything but digits.
bool AppendDigits(std::string_view text, std::uint64_t& value) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return true;
}

bool IsDayOfTheCalendar(std::uint64_t year, std::uint64_t month, std::uint64_t day) {
    constexpr std::uint64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return day <= kDays[month - 1] + (month == 2 && leapYear ? 1 : 0);
}

}  // namespace

// Called for every record of a log: digits are read once, without a
// temporary.
std::optional<QsoMoment> QsoMomentOf(std::string_view date, std::string_view time) {
    if (date.size() != 8 || !(time.empty() || time.size() == 4 || time.size() == 6)) return std::nullopt;
    std::uint64_t day = 0;
    std::uint64_t minute = 0;
    std::uint64_t second = 0;
    if (!AppendDigits(date, day) || !AppendDigits(time.substr(0, 4), minute) || !AppendDigits(time.substr(time.size() < 4 ? time.size() : 4), second)) {
        return std::nullopt;
    }
    if (!IsDayOfTheCalendar(day / 10000, day / 100 % 100, day % 100)) return std::nullopt;
    if (minute / 100 > 23 || minute % 100 > 59 || second > 59) return std::nullopt;
    return day * 10000 + minute;
}

}  // namespace kestrane
