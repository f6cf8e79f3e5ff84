#!/usr/bin/env bash
# Sets up the machine and builds the Debian package in build-package/
# (a Release build without the tests), then prints the package's path:
#
#   scripts/package.sh          ->  build-package/kestrane2adif_VERSION_ARCH.deb
#
# Install it with: sudo apt install ./build-package/kestrane2adif_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build-package
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" -j2
(cd "$build" && cpack -G DEB)
ls "$build"/kestrane2adif_*.deb
