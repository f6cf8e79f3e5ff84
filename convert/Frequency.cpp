#include "Frequency.h"

#include <algorithm>

#include "ByteText.h"

namespace kestrane {
namespace {

bool HasDecimalComma(std::string_view value) {
    const std::size_t comma = value.find(',');
    if (comma == 0 || comma == std::string_view::npos || comma + 1 == value.size()) return false;
    const auto digits = [](std::string_view part) { return std::all_of(part.begin(), part.end(), IsDigit); };
    return digits(value.substr(0, comma)) && digits(value.substr(comma + 1));
}

}  // namespace

std::string FrequencyValue(std::string_view logged) {
    std::string value(logged);
    if (HasDecimalComma(logged)) value[logged.find(',')] = '.';
    return value;
}

}  // namespace kestrane
