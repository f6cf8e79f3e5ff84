#pragma once

#include "RecordSink.h"

namespace kestrane {

// Converts a fixed-record .DAT log: a 261-byte file header, then 256-byte
// records back to back. A record whose year is not a number becomes the
// problem line "Bad input record : record N" and the run goes on.
void ConvertFixedLog(RecordSink& sink);

}  // namespace kestrane
