#!/usr/bin/env bash
# Runs the interoperability check: writes the fixture database with the Jet
# writer and reads it back with mdb-reader. Exits 77 (ctest: skipped) when
# node or the installed package is missing.
# Usage: run-interop.sh FIXTURE_PROGRAM WORK_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
fixture="$1"
work="$2"

if ! command -v node >/dev/null 2>&1; then
  echo "node is not installed"
  exit 77
fi
if [ ! -f "$here/node_modules/mdb-reader/package.json" ]; then
  echo "mdb-reader is not installed: run tests/makelookup/jet/interop/install.sh"
  exit 77
fi

mkdir -p "$work"
"$fixture" "$work"
exec node "$here/check.mjs" "$work"
