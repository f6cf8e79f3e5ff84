#pragma once

#include <cstdint>
#include <string>

namespace kestrane::bench {

// Seconds that reading source and writing outputBytes bytes to output take,
// both in 64 KiB blocks and interleaved as a conversion interleaves them:
// the cost of moving the bytes alone, under any converter of that source
// into an output of that size.
double PhysicalFloorSeconds(const std::string& source, std::int64_t outputBytes, const std::string& output);

// The size of a file in bytes.
std::int64_t FileBytes(const std::string& path);

}  // namespace kestrane::bench
