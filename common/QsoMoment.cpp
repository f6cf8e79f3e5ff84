#include "QsoMoment.h"

#include <chrono>

namespace kestrane {
namespace {

// The number that text's digits spell; nothing unless text is all digits.
std::optional<std::uint64_t> DigitsValue(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

std::optional<QsoMoment> QsoMomentOf(std::string_view date, std::string_view time) {
    if (date.size() != 8 || !(time.empty() || time.size() == 4 || time.size() == 6)) return std::nullopt;
    const std::optional<std::uint64_t> day = DigitsValue(date);
    const std::optional<std::uint64_t> minute = DigitsValue(time.substr(0, time.empty() ? 0 : 4));
    const std::optional<std::uint64_t> second = DigitsValue(time.substr(time.size() == 6 ? 4 : time.size()));
    if (!day || !minute || !second) return std::nullopt;
    const std::chrono::year_month_day calendar{std::chrono::year(static_cast<int>(*day / 10000)),
                                               std::chrono::month(static_cast<unsigned>(*day / 100 % 100)),
                                               std::chrono::day(static_cast<unsigned>(*day % 100))};
    if (!calendar.ok() || *minute / 100 > 23 || *minute % 100 > 59 || *second > 59) return std::nullopt;
    return *day * 10000 + *minute;
}

}  // namespace kestrane
