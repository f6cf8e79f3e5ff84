#pragma once

#include "RecordSink.h"
#include "RunOutput.h"

namespace kestrane {

// Converts a comma-separated .TXT log, one contact per line, in the layout
// and date order of the choices. A line that cannot be read (no columns,
// too few columns, a bad date column) becomes the problem line
// "Bad input record : " + the line, and the run goes on.
void ConvertTextLog(RecordSink& sink, RunOutput& output);

// Converts a fixed-record .DAT log: a 261-byte file header, then 256-byte
// records back to back. A record whose year is not a number becomes the
// problem line "Bad input record : record N" and the run goes on.
void ConvertFixedLog(RecordSink& sink, RunOutput& output);

}  // namespace kestrane
