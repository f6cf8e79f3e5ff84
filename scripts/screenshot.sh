#!/usr/bin/env bash
# Takes the screenshot of the main window that the AppStream metadata shows
# (packaging/screenshots/main-window.png): the window is started on Xvfb in
# the build's data folder and the screen is cropped to it. Dev-only; needs
# imagemagick besides what scripts/setup.sh installs.
#
#   scripts/screenshot.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"
build="$(cd "${1:-build}" && pwd)"
shot="$(mktemp --suffix=.png)"
trap 'rm -f "$shot"' EXIT

command -v import >/dev/null || { echo "screenshot: install imagemagick first"; exit 1; }
cmake --build "$build" -j2 --target kestrane2adif sample_lookup >/dev/null
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  cd "$1/samples" && "$1/bin/kestrane2adif" & pid=$!
  sleep 4
  import -window root "$2"
  kill $pid; wait $pid 2>/dev/null || true' _ "$build" "$shot"
# The root window is black around the undecorated window.
convert "$shot" -trim +repage -strip "$repo/packaging/screenshots/main-window.png"
identify "$repo/packaging/screenshots/main-window.png"
