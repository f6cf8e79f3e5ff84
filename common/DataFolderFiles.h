#pragma once

// The files of a data folder (the window's start-up folder, the batch
// command's data folder, the per-user data folder): the programs read the
// lookup database and the state table there and write the problem file
// there.

#include <string_view>

namespace kestrane::datafolder {

inline constexpr std::string_view kLookupDatabase = "lookup.mdb";
inline constexpr std::string_view kStateTable = "States.txt";
inline constexpr std::string_view kProblemLog = "KSTR.ERR";

}  // namespace kestrane::datafolder
