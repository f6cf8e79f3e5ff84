#include "ByteText.h"

#include "Trim.h"

namespace kestrane {

std::string_view TrimControlAndBlanks(std::string_view text) { return Trim(text, IsControlOrBlank); }

std::optional<int> ParseYearGroup(std::string_view group) {
    std::size_t end = 0;
    while (end < group.size() && group[end] != '\0') ++end;
    group = group.substr(0, end);
    std::size_t i = 0;
    while (i < group.size() && group[i] == ' ') ++i;
    bool negative = false;
    if (i < group.size() && (group[i] == '+' || group[i] == '-')) {
        negative = group[i] == '-';
        ++i;
    }
    if (i == group.size()) return std::nullopt;
    int value = 0;
    for (; i < group.size(); ++i) {
        if (group[i] < '0' || group[i] > '9') return std::nullopt;
        value = value * 10 + (group[i] - '0');
    }
    return negative ? -value : value;
}

int FourDigitYear(int yearGroup) { return yearGroup >= 40 ? 1900 + yearGroup : 2000 + yearGroup; }

}  // namespace kestrane
