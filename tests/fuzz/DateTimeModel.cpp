#include "DateTimeModel.h"

#include <cctype>
#include <cstdio>
#include <map>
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
const std::regex kTwoDigits("[0-9][0-9]");
const std::regex kShortDigits("[0-9]{1,3}");
const std::regex kHoursMinutes("([0-9]{1,2}):([0-9]{2})");
const std::regex kHoursMinutesSeconds("([0-9]{2}):([0-9]{2}):([0-9]{2})");

std::optional<int> ModelGroup(std::string_view group) {
    std::string text(group);
    if (text.size() == 2 && (text[0] == ' ' || text[0] == '\0')) text[0] = '0';
    if (!std::regex_match(text, kTwoDigits)) return std::nullopt;
    return std::stoi(text);
}

}  // namespace

std::optional<std::string> ModelMonthDay(std::string_view month, std::string_view day) {
    const std::optional<int> m = ModelGroup(month);
    const std::optional<int> d = ModelGroup(day);
    if (!m || !d || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
    char text[5];
    std::snprintf(text, sizeof text, "%02d%02d", *m, *d);
    return std::string(text);
}

std::string ModelTimeOn(std::string_view time) {
    const std::string text = Trimmed(time);
    std::smatch parts;
    if (std::regex_match(text, kShortDigits)) return std::string(4 - text.size(), '0') + text;
    if (std::regex_match(text, parts, kHoursMinutes)) {
        std::string value = parts[1].str();
        if (value.size() == 1) value.insert(value.begin(), '0');
        return value.append(parts[2].str());
    }
    if (std::regex_match(text, parts, kHoursMinutesSeconds)) {
        return parts[1].str() + parts[2].str() + parts[3].str();
    }
    return text;
}

std::string ModelFixedMode(std::string_view mode) {
    static const std::map<std::string, std::string> kFull = {{"RTY", "RTTY"}, {"RTT", "RTTY"}, {"SST", "SSTV"},
                                                             {"HEL", "HELL"}, {"AMT", "AMTOR"}, {"MFS", "MFSK"}};
    std::string upper(mode);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto full = kFull.find(upper);
    return full == kFull.end() ? std::string(mode) : full->second;
}

}  // namespace kestrane::fuzz
