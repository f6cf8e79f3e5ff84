#pragma once

#include <iosfwd>
#include <string>

#include "RunChoices.h"

namespace kestrane::cli {

// "--date-order auto": the order under which the most lines of the .TXT log
// at sourcePath give a real calendar date goes into choices.dateOrder and
// is said on err; returns kExitOk then. A tie at the top, a log without a
// single date and a source that cannot be read twice (a pipe) are refused
// with kExitUsage, a source that cannot be read with kExitError, the reason
// on err.
int ChooseDateOrderFromLog(const std::string& sourcePath, RunChoices& choices, std::ostream& err);

}  // namespace kestrane::cli
