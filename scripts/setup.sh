#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, test and run.
# With --run-only, only what building and running the programs takes
# (scripts/run.sh): no test suite, package checks or npm tools.
# Safe to run again: it only calls apt-get when a package is missing.
set -euo pipefail

run_only=0
case "${1:-}" in
  "") ;;
  --run-only) run_only=1 ;;
  *) echo "usage: scripts/setup.sh [--run-only]" >&2; exit 2 ;;
esac

# What building and running the programs takes: the compiler, the libraries,
# the country file lookup.mdb is built from, Qt and its platform plugins.
RUN_PACKAGES=(
  build-essential cmake pkg-config
  libcli11-dev libabsl-dev mdbtools-dev
  hamradio-files
  qt6-base-dev qt6-qpa-plugins
)
# What the tests and the checks take besides.
DEV_PACKAGES=(
  git
  libgtest-dev libgmock-dev libbenchmark-dev
  mdbtools
  xvfb xauth
  # the Debian package and the checks of its contents
  dpkg-dev file man-db lintian appstream desktop-file-utils
  # dev-only: the signing library whose ADIF converter reads our output in
  # the test tqsl_interop_samples
  trustedqsl
  # the fuzz harnesses, which scripts/test.sh compiles: clang and its
  # libFuzzer and sanitizer runtimes (only recommended by clang, so named)
  clang libclang-rt-dev
)

PACKAGES=("${RUN_PACKAGES[@]}")
[ "$run_only" -eq 1 ] || PACKAGES+=("${DEV_PACKAGES[@]}")

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

# Node.js is only for the dev-time interoperability checks; some machines
# carry a Node.js build that bundles npm, so look for the commands instead.
if [ "$run_only" -eq 0 ]; then
  command -v node >/dev/null 2>&1 || missing+=(nodejs)
  command -v npm >/dev/null 2>&1 || missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all Debian packages present"
else
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[ "$run_only" -eq 0 ] || exit 0

# Dev-only npm packages of the interoperability tests, pinned by their
# package-lock.json; installed once.
repo="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d "$repo/tests/makelookup/jet/interop/node_modules/mdb-reader" ]; then
  "$repo/tests/makelookup/jet/interop/install.sh"
fi
if [ ! -d "$repo/tests/interop/adif/node_modules/adif-parser-ts" ]; then
  "$repo/tests/interop/adif/install.sh"
fi
