#pragma once

#include "RecordSink.h"

namespace kestrane {

// Converts a comma-separated .TXT log, one contact per line, in the layout
// and date order of the choices. A line that cannot be read (no columns,
// too few columns, a bad date column) becomes the problem line
// "Bad input record : " + the line, and the run goes on.
void ConvertTextLog(RecordSink& sink);

}  // namespace kestrane
