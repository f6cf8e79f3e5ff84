#pragma once

#include <string>
#include <vector>

#include "JetBytes.h"

namespace kestrane::jet {

// Writes the pages to path. They go to a fresh temporary file beside it
// first, which then replaces path, so a failed write never leaves a
// half-written database where a good one was, and two writers never share
// a file. A path that names anything but a regular file is refused. Throws
// std::runtime_error, whose message names path, on failure.
void WritePagesToFile(const std::string& path, const std::vector<Page>& pages);

}  // namespace kestrane::jet
