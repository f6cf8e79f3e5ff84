#pragma once

namespace kestrane::cli {

// The program's exit codes, the same for every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // the command failed; the reason is on stderr
inline constexpr int kExitUsage = 2;  // the command line was wrong

}  // namespace kestrane::cli
