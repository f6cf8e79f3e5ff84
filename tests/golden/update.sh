#!/usr/bin/env bash
# Writes the outputs kept in tests/golden/ again from the build in BUILD_DIR,
# for a change of output that is meant; review it with git diff tests/golden.
#
#   tests/golden/update.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)

# The copies must come from the program as it is now, not from an older
# build of it.
cmake --build "$build" -j4 --target kestrane2adif-cli sample_lookup
KESTRANE_UPDATE_GOLDEN=1 ctest --test-dir "$build" -R '^golden_' -j4 --output-on-failure
# A run taken out of runs.txt leaves no copies behind.
for folder in "$here"/*/; do
  name=$(basename "$folder")
  if ! awk -v n="$name" '$1 == n { found = 1 } END { exit !found }' "$here/runs.txt"; then
    echo "removing tests/golden/$name: runs.txt has no such run"
    rm -rf "${folder:?}"
  fi
done
