#pragma once

#include <string_view>

namespace kestrane {

// Each reader has its own idea of a blank byte (a log's fields, a country
// file's lists); isBlank is that idea, a predicate on one byte.

template <typename IsBlank>
std::string_view TrimStart(std::string_view text, IsBlank isBlank) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    return text;
}

template <typename IsBlank>
std::string_view TrimEnd(std::string_view text, IsBlank isBlank) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

template <typename IsBlank>
std::string_view Trim(std::string_view text, IsBlank isBlank) {
    return TrimEnd(TrimStart(text, isBlank), isBlank);
}

}  // namespace kestrane
