#pragma once

#include <string>
#include <string_view>

namespace kestrane {

// The FREQ value of a logged frequency. Logs kept with European number
// settings write a decimal comma ("14,025"), which importers read as 14 MHz
// or refuse; a value of digits, one comma and digits gets a point instead.
// Every other value is written as the log holds it.
std::string FrequencyValue(std::string_view logged);

}  // namespace kestrane
