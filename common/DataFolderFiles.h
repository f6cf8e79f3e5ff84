#pragma once

#include <string_view>

namespace kestrane {

// The files of a data folder: the window's start-up folder, the batch
// command's data folder, the per-user data folder.
inline constexpr std::string_view kLookupFileName = "lookup.mdb";
inline constexpr std::string_view kStateTableFileName = "States.txt";
inline constexpr std::string_view kProblemFileName = "KSTR.ERR";

}  // namespace kestrane
