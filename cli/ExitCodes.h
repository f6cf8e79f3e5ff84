#pragma once

namespace kestrane::cli {

// The program's exit codes, the same for every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // the command failed; the reason is on stderr
inline constexpr int kExitUsage = 2;  // the command line was wrong
// Plus a signal's number: the signal stopped the run, which cleaned up; main
// then ends by that signal (EndBySignal), which a shell reports the same way.
inline constexpr int kExitBySignal = 128;

}  // namespace kestrane::cli
