#!/usr/bin/env bash
# Installs the dev-only independent ADIF parser (npm package adif-parser-ts)
# that the interoperability test uses, exactly as package-lock.json pins it.
# Does nothing when node or npm is missing: the test then reports "skipped".
set -euo pipefail
cd "$(dirname "$0")"

if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "adif interop: node/npm missing, skipping the adif-parser-ts install"
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
