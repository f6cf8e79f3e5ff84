#pragma once

#include <string>
#include <vector>

namespace kestrane::bench {

// The records of an ADIF file, each with its CR LF, header lines included.
std::vector<std::string> SplitRecords(const std::string& adifPath);

// Seconds that a bare loop of one write() per record takes to write
// records to path: the floor under any conversion that writes them.
double WriteFloorSeconds(const std::string& path, const std::vector<std::string>& records);

}  // namespace kestrane::bench
