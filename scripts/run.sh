#!/usr/bin/env bash
# Sets up the machine, builds the project and starts the converter.
# With arguments, they go to the batch command, for example:
#   scripts/run.sh convert --operator N0CALL --date-order MMDDYY --layout ver306 qso.txt qso.adi
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build
cmake --build build -j2

if [ $# -gt 0 ]; then
  exec build/cli/kestrane2adif-cli "$@"
fi
build/cli/kestrane2adif-cli --help
echo
echo "The batch command is build/cli/kestrane2adif-cli; give it arguments to convert a log."
