#!/usr/bin/env bash
# Runs the signing library check (check.mjs). Exits 77 (ctest: skipped)
# when the library (Debian package trustedqsl) or node is missing.
# Usage: run-interop.sh TQSL_LIBRARY CHECKER CLI SAMPLES_FOLDER LOOKUP_MDB WORK_FOLDER
# TQSL_LIBRARY and CHECKER are "-" when the build found no library.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
library="$1"
checker="$2"
shift 2

if [ "$library" = "-" ] || [ ! -f "$library" ]; then
  echo "libtqsllib is not installed: install the Debian package trustedqsl (scripts/setup.sh) and configure again"
  exit 77
fi
if ! command -v node >/dev/null 2>&1; then
  echo "node is not installed"
  exit 77
fi
# The library is there, so the checker must have been built with it.
if [ ! -x "$checker" ]; then
  echo "tqsl-adif-check is missing: build the target tqsl-adif-check" >&2
  exit 1
fi
exec node "$here/check.mjs" "$checker" "$@"
