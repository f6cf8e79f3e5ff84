#pragma once

#include <string_view>

namespace kestrane {

// The support contact address chosen when the program was built.
std::string_view DefaultSupportAddress();

}  // namespace kestrane
