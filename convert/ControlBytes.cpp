#include "ControlBytes.h"

#include <algorithm>

namespace kestrane {

void AppendWithoutControlBytes(std::string& out, std::string_view value) {
    const auto first = std::ranges::find_if(value, IsControlByte);
    const std::size_t clean = static_cast<std::size_t>(first - value.begin());
    out.append(value.substr(0, clean));
    if (clean == value.size()) return;
    out.reserve(out.size() + value.size() - clean);
    for (const char c : value.substr(clean)) out.push_back(IsControlByte(c) ? ' ' : c);
}

std::string WithoutControlBytes(std::string_view value) {
    std::string text;
    AppendWithoutControlBytes(text, value);
    return text;
}

}  // namespace kestrane
