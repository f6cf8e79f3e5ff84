#include "Frequency.h"

#include <algorithm>

#include "ByteText.h"

namespace kestrane {

std::string FrequencyValue(std::string_view logged) {
    std::string value(logged);
    const std::size_t comma = logged.find(',');
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), IsDigit);
    };
    if (comma != std::string_view::npos && digits(logged.substr(0, comma)) && digits(logged.substr(comma + 1))) {
        value[comma] = '.';
    }
    return value;
}

}  // namespace kestrane
