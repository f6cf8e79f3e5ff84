#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
# KESTRANE_SANITIZE=1 builds and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ instead. Warnings are
# errors here (KESTRANE_WERROR), as they are in CI, which runs this script,
# and the benchmarks are compiled (not run) so that they keep building; so
# are the fuzz harnesses, with clang in build-fuzz/ (not under
# KESTRANE_SANITIZE=1).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

build_dir=build
cmake_args=(-DKESTRANE_WERROR=ON -DKESTRANE_BUILD_BENCH=ON)
if [ "${KESTRANE_SANITIZE:-0}" = "1" ]; then
  build_dir=build-sanitize
  cmake_args+=(-DKESTRANE_SANITIZE=ON -DKESTRANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi

cmake -S . -B "$build_dir" "${cmake_args[@]}"
cmake --build "$build_dir" -j2

# The libFuzzer harnesses (tests/fuzz/README.md) build only with clang: compile
# them, without a fuzzing run, so that a change that breaks their build shows
# here and not at the next fuzzing session. Only the harnesses and what they
# run: the rest of the project is built above and tested below.
fuzz_targets=(
  convert_FuzzTextLog convert_FuzzFixedLog states_FuzzStateTable cli_FuzzLookupInput kestrane-table-reader
  lookup_FuzzOpenDatabase lookup_FuzzJetReader lookup_FuzzTableAnswer lookup_fuzz_seeds
)
if [ "${KESTRANE_SANITIZE:-0}" != "1" ]; then
  if command -v clang >/dev/null 2>&1 && command -v clang++ >/dev/null 2>&1; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKESTRANE_FUZZ=ON -DKESTRANE_SANITIZE=ON -DKESTRANE_BUILD_BENCH=OFF
    cmake --build build-fuzz -j2 --target "${fuzz_targets[@]}"
  else
    echo "test: clang is not installed, so the fuzz harnesses were not built (scripts/setup.sh installs it)"
  fi
fi

# Last, so that ctest's summary closes the output.
ctest --test-dir "$build_dir" --output-on-failure -j2
