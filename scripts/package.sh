#!/usr/bin/env bash
# Sets up the machine and builds the Debian package in build-package/
# (a Release build without the tests, with Debian's hardening flags from
# dpkg-buildflags), then prints the package's path:
#
#   scripts/package.sh          ->  build-package/kestrane2adif_VERSION_ARCH.deb
#
# Install it with: sudo apt install ./build-package/kestrane2adif_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j2
(cd "$build" && cpack -G DEB)
ls "$build"/kestrane2adif_*.deb
