#!/usr/bin/env bash
# Sets up the machine, builds the project and starts the converter.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build
cmake --build build -j2

if [ -x build/cli/kestrane2adif-cli ]; then
  exec build/cli/kestrane2adif-cli "$@"
fi
echo "Built the conversion core in build/. The window and the batch command"
echo "are not part of this version yet, so there is nothing to start."
