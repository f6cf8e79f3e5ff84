#include "QsoTime.h"

#include "ByteText.h"

namespace kestrane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view text) {
    for (const char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// "H:MM", "HH:MM" or "HH:MM:SS", digits only; empty when the text is none.
std::string WithoutColons(std::string_view time) {
    const std::size_t colon = time.find(':');
    if (colon != 1 && colon != 2) return {};
    const std::string_view hours = time.substr(0, colon);
    const std::string_view rest = time.substr(colon + 1);
    const bool minutesOnly = rest.size() == 2 && AllDigits(rest);
    const bool withSeconds = colon == 2 && rest.size() == 5 && rest[2] == ':' && AllDigits(rest.substr(0, 2)) &&
                             AllDigits(rest.substr(3));
    if (!AllDigits(hours) || (!minutesOnly && !withSeconds)) return {};

    std::string value(2 - hours.size(), '0');
    value.append(hours).append(rest.substr(0, 2));
    if (withSeconds) value.append(rest.substr(3));
    return value;
}

}  // namespace

std::string TimeOnValue(std::string_view sourceTime) {
    const std::string_view time = TrimControlAndBlanks(sourceTime);
    if (!time.empty() && time.size() <= 3 && AllDigits(time)) {
        return std::string(4 - time.size(), '0').append(time);
    }
    if (std::string value = WithoutColons(time); !value.empty()) return value;
    return std::string(time);
}

}  // namespace kestrane
