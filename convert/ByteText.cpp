#include "ByteText.h"

#include <charconv>

#include "Trim.h"

namespace kestrane {

std::string_view TrimControlAndBlanks(std::string_view text) { return Trim(text, IsControlOrBlank); }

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

}  // namespace kestrane
