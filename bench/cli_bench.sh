#!/usr/bin/env bash
# The batch command against a lookup.mdb built from Debian's country file:
# time and peak memory of "convert" on .TXT logs of growing size, and the
# write floor (one write() per record) of the same output.
#
#   bench/cli_bench.sh [BUILD_DIR]      (default: build-release, built here)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-release}"
if [ "$#" -eq 0 ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESTRANE_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j2 --target kestrane2adif-cli write_floor >/dev/null
fi
cli="$build/bin/kestrane2adif-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cli" make-lookup /usr/share/hamradio-files/cty.csv "$work/lookup.mdb" >/dev/null

smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

printf "%-10s %12s %12s %12s %8s %12s\n" records "convert s" "rec/s" "floor s" ratio "peak RSS KiB"
for n in ${KESTRANE_BENCH_SIZES:-250000 1000000}; do
  bench/generate_log.sh "$n" "$work/log.txt"
  best=""
  floor=""
  rss=""
  # Alternate the two so that both meet the same disk and cache weather.
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f "%e %M" -o "$work/time.txt" "$cli" convert --operator N0CALL --date-order MMDDYY \
      --layout ver306 --data-dir "$work" "$work/log.txt" "$work/out.adi" 2>/dev/null
    read -r seconds kib < "$work/time.txt"
    best="$(smaller "$seconds" "$best")"
    rss="$kib"
    floor="$(smaller "$("$build/bin/write_floor" "$work/out.adi" 1)" "$floor")"
  done
  awk -v n="$n" -v s="$best" -v f="$floor" -v m="$rss" \
    'BEGIN { printf "%-10d %12.2f %12.0f %12.3f %8.2f %12d\n", n, s, n / s, f, s / f, m }'
done
