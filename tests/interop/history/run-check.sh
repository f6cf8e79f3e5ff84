#!/usr/bin/env bash
# Runs the entity history check (check.mjs). Exits 77 (ctest: skipped) when
# node or the signing library's entity list is missing.
# Usage: run-check.sh CLI HISTORY_TSV LOOKUP_MDB COUNTRY_CSV WORK_FOLDER
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
config=/usr/share/TrustedQSL/config.xml
if ! command -v node >/dev/null 2>&1; then
  echo "node is not installed"
  exit 77
fi
if [ ! -f "$config" ]; then
  echo "$config is missing: install the Debian package trustedqsl"
  exit 77
fi
exec node "$here/check.mjs" "$1" "$2" "$3" "$config" "$4" "$5"
