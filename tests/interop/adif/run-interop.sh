#!/usr/bin/env bash
# Runs the ADIF interoperability check (check.mjs). Exits 77 (ctest:
# skipped) when node or the installed parser is missing.
# Usage: run-interop.sh CLI SAMPLES_FOLDER LOOKUP_MDB WORK_FOLDER SUPPORT_ADDRESS
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

if ! command -v node >/dev/null 2>&1; then
  echo "node is not installed"
  exit 77
fi
if [ ! -f "$here/node_modules/adif-parser-ts/package.json" ]; then
  echo "adif-parser-ts is not installed: run tests/interop/adif/install.sh"
  exit 77
fi
exec node "$here/check.mjs" "$@"
