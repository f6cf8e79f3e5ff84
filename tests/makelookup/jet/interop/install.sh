#!/usr/bin/env bash
# Installs the dev-only independent Jet reader (npm package mdb-reader) that
# the interoperability test uses, exactly as package-lock.json pins it.
# Does nothing when node or npm is missing: the test then reports "skipped".
set -euo pipefail
cd "$(dirname "$0")"

if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  echo "jet interop: node/npm missing, skipping the mdb-reader install"
  exit 0
fi
npm ci --no-audit --no-fund --loglevel=error
