#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
# KESTRANE_SANITIZE=1 builds and tests with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ instead. Warnings are
# errors here (KESTRANE_WERROR), as they are in CI, which runs this script,
# and the benchmarks are compiled (not run) so that they keep building.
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
ctest --test-dir "$build_dir" --output-on-failure -j2
