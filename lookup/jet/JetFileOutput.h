#pragma once

#include <string>
#include <vector>

#include "JetBytes.h"

namespace kestrane::jet {

// Writes the pages to path. They go to a temporary file beside it first,
// which then replaces path, so a failed write never leaves a half-written
// database where a good one was. Throws std::runtime_error on failure.
void WritePagesToFile(const std::string& path, const std::vector<Page>& pages);

}  // namespace kestrane::jet
