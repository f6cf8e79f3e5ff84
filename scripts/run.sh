#!/usr/bin/env bash
# Sets up the machine, builds the project and starts the converter's window
# in build/run-data/, a folder that holds a lookup.mdb and a States.txt.
# With arguments, they go to the batch command instead, for example:
#   scripts/run.sh convert --operator N0CALL --date-order MMDDYY --layout ver306 qso.txt qso.adi
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build
cmake --build build -j2

cli=build/cli/kestrane2adif-cli
if [ $# -gt 0 ]; then
  exec "$cli" "$@"
fi

# The window finds lookup.mdb and States.txt in the folder it starts in,
# and writes the problem file KSTR.ERR there.
data=build/run-data
mkdir -p "$data"
if [ ! -f "$data/lookup.mdb" ]; then
  "$cli" make-lookup /usr/share/hamradio-files/cty.csv "$data/lookup.mdb"
fi
if [ ! -f "$data/States.txt" ]; then
  if [ -f samples/States.txt ]; then
    cp samples/States.txt "$data/States.txt"
  else
    printf '%s\r\n' "AK=Alaska" "CA=California" "HI=Hawaii" "MA=Massachusetts" "NY=New York" "TX=Texas" \
      > "$data/States.txt"
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display here (DISPLAY and WAYLAND_DISPLAY are empty), so the window cannot open."
  echo "Use the batch command instead; $data holds a lookup.mdb and a States.txt for it:"
  echo
  echo "  scripts/run.sh convert --operator N0CALL --date-order MMDDYY --layout ver306 \\"
  echo "      --data-dir $data qso.txt qso.adi"
  echo
  "$cli" --help
  exit 0
fi

cd "$data"
exec ../ui/kestrane2adif
