#pragma once

#include <string_view>

#include "ByteBuffer.h"

namespace kestrane {

// Appends the FREQ field. Logs kept with European number settings write a
// decimal comma ("14,025"), which importers read as 14 MHz or refuse; a
// value of digits, one comma and digits gets a point instead. Every other
// value is written as the log holds it.
void AppendFrequencyField(ByteBuffer& record, std::string_view value);

}  // namespace kestrane
