#!/usr/bin/env bash
# Sets up what running takes, builds the programs (no test suite) in
# build-run/ and starts the converter's window in build-run/samples/, a
# folder that the build fills with a lookup.mdb, a copy of States.txt and of
# the sample logs.
# With arguments, they go to the batch command instead, for example:
#   scripts/run.sh convert --operator N0CALL --date-order MMDDYY --layout ver306 qso.txt qso.adi
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh --run-only
# A build folder of its own: scripts/test.sh's build/ keeps its test suite.
build=build-run
cmake -S . -B "$build" -DBUILD_TESTING=OFF
cmake --build "$build" -j2

cli="$build/bin/kestrane2adif-cli"
if [ $# -gt 0 ]; then
  exec "$cli" "$@"
fi

# The window finds lookup.mdb and States.txt in the folder it starts in, and
# writes the problem file KSTR.ERR there: build-run/samples/ holds both (the
# build makes its lookup.mdb from Debian's country file) and the sample logs,
# so nothing is written into the source tree.
data="$build/samples"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open."
  echo "Use the batch command instead, for example on a sample log:"
  echo
  echo "  scripts/run.sh convert --operator N0CALL --date-order MMDDYY --layout ver306 \\"
  echo "      --data-dir $data $data/qso-ver306.txt qso.adi"
  echo
  "$cli" --help
  exit 0
fi

cd "$data"
exec ../bin/kestrane2adif
