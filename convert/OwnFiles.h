#pragma once

#include <string>

#include "RunChoices.h"

namespace kestrane {

// Refuses, with a ConversionError that names both files, a run that would
// write its output over its own source or over one of the start-up folder's
// own files (lookup.mdb, States.txt, KSTR.ERR), or that would read one of
// those as its source. An output of standard output counts when it is a
// regular file: the shell's "- > file" names a file just as an output path
// does. The batch command asks before it opens the lookup database and the
// state table, which such an output may already have emptied; every run asks
// again.
void RefuseOwnFilesAsSourceOrOutput(const RunChoices& choices, const std::string& startDir);

}  // namespace kestrane
