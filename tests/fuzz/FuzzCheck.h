#pragma once

// A broken promise of the code under test. The message goes to standard
// error and the process aborts, so that libFuzzer keeps the input as a crash
// and the corpus replay fails its test.
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kestrane::fuzz {

[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void Require(bool holds, std::string_view what) {
    if (!holds) Fail(what);
}

}  // namespace kestrane::fuzz
