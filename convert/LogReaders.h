#pragma once

#include <optional>

#include "CountryResolver.h"
#include "RunWriter.h"
#include "StateTable.h"
#include "SystemFile.h"

namespace kestrane {

// Converts a comma-separated .TXT log, one contact per line, in the layout
// and date order of the writer's choices; states is the state table while
// it counts as loaded, else nullptr. A line that cannot be read (too long,
// too few columns, a date that is no calendar date, a time that is no time
// of day, an empty call) becomes the problem line "Bad input record : " +
// the line, and the run goes on. opened is the log opened already (the
// batch command surveyed it), read from its start; without it the reader
// opens the writer's source path.
void ConvertTextLog(RunWriter& writer, CountryResolver& resolver, const StateTable* states,
                    std::optional<SystemFile> opened);

// Converts a fixed-record .DAT log: a 261-byte file header, then 256-byte
// records back to back. A record whose date is no calendar date, whose time
// is no time of day or whose call is empty becomes the problem line
// "Bad input record : record N" and the run goes on. A last record that the
// end of the file cuts short is written with NUL bytes for what is missing
// and reported: "Record cut short by the end of the file, written as far as
// it goes : record N".
void ConvertFixedLog(RunWriter& writer, CountryResolver& resolver);

}  // namespace kestrane
