#!/usr/bin/env bash
# A full run of a 100,000-record .TXT log through the main window ("Open
# log" and Start, driven by bench/window_bench) against the batch command on
# the same log, with a lookup.mdb built from Debian's country file. The
# window runs on a real X server (Xvfb) when xvfb-run is present, and on
# Qt's offscreen platform. Best of five runs each. The window hands every
# record to the system at once, the batch command writes through a buffer.
#
#   bench/window_bench.sh [BUILD_DIR]      (default: build-window-bench, built here)
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"

build="${1:-build-window-bench}"
if [ "$#" -eq 0 ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESTRANE_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j2 --target kestrane2adif-cli window_bench >/dev/null
fi
cli="$repo/$build/bin/kestrane2adif-cli"
window="$repo/$build/bin/window_bench"
records=100000
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cli" make-lookup /usr/share/hamradio-files/cty.csv "$work/lookup.mdb" >/dev/null

# The same mix of calls as bench/cli_bench.sh, so the run ends with the
# review offer.
bench/generate_log.sh "$records" "$work/log.txt"

min() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b) ? a : b }'; }

batch=""
for _ in 1 2 3 4 5; do
  start=$(date +%s.%N)
  "$cli" convert --operator N0CALL --date-order MMDDYY --layout ver306 --data-dir "$work" \
    "$work/log.txt" "$work/batch.adi" 2>/dev/null
  end=$(date +%s.%N)
  batch=$(min "$(awk -v s="$start" -v e="$end" 'BEGIN { print e - s }')" "$batch")
done

# Prints the best "Open log + Start" and "Start alone" seconds of five runs.
window_runs() {
  local best_total="" best_run="" line total run count
  for _ in 1 2 3 4 5; do
    line=$(cd "$work" && "$@" "$window" "$work/log.txt" "$work/window.adi")
    read -r total run count <<< "$line"
    [ "$count" = "$records" ] || { echo "window_bench: $count records written, $records expected" >&2; exit 1; }
    best_total=$(min "$total" "$best_total")
    best_run=$(min "$run" "$best_run")
  done
  cmp -s "$work/batch.adi" "$work/window.adi" || { echo "window_bench: outputs differ" >&2; exit 1; }
  echo "$best_total $best_run"
}

printf "%-22s %10s %10s %10s\n" "$records records" "seconds" "run only" "x batch"
printf "%-22s %10.3f %10s %10s\n" "batch command" "$batch" "" "1.00"
report() {
  awk -v name="$1" -v t="$2" -v r="$3" -v b="$batch" \
    'BEGIN { printf "%-22s %10.3f %10.3f %10.2f\n", name, t, r, t / b }'
}
if command -v xvfb-run >/dev/null 2>&1; then
  result=$(window_runs xvfb-run -a env QT_QPA_PLATFORM=xcb)
  read -r total run <<< "$result"
  report "window, Xvfb (xcb)" "$total" "$run"
fi
result=$(window_runs env QT_QPA_PLATFORM=offscreen)
read -r total run <<< "$result"
report "window, offscreen" "$total" "$run"
