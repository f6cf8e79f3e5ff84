#!/usr/bin/env bash
# The batch command against a lookup.mdb built from Debian's country file:
# time and peak memory of "convert" on .TXT and .DAT logs of growing size,
# against the physical floor of the same files (physical_floor: reading the
# source and writing as many bytes as the ADIF holds, in 64 KiB blocks).
# Both are whole processes; each figure is the median of three runs, the
# conversion and its floor alternated so that both meet the same disk and
# cache weather. The output is written over the previous run's, as the
# floor's is.
#
#   bench/cli_bench.sh [BUILD_DIR]      (default: build-release, built here)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-release}"
if [ "$#" -eq 0 ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESTRANE_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j2 --target kestrane2adif-cli physical_floor >/dev/null
fi
cli="$build/bin/kestrane2adif-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cli" make-lookup /usr/share/hamradio-files/cty.csv "$work/lookup.mdb" >/dev/null

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Prints "seconds KiB" of one run of the command.
timed() {
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" >/dev/null 2>&1
  cat "$work/time.txt"
}

printf "%-6s %-10s %10s %10s %10s %8s %12s\n" log records "convert s" "rec/s" "floor s" ratio "peak RSS KiB"
for n in ${KESTRANE_BENCH_SIZES:-250000 1000000}; do
  for kind in txt dat; do
    source="$work/log.$kind"
    bench/generate_log.sh "$n" "$source"
    options=(--operator N0CALL --data-dir "$work")
    [ "$kind" = txt ] && options+=(--date-order MMDDYY --layout ver306)
    # One run first, for the output's size and a warm page cache.
    "$cli" convert "${options[@]}" "$source" "$work/out.adi" 2>/dev/null
    : > "$work/convert.txt"
    : > "$work/floor.txt"
    for _ in 1 2 3; do
      timed "$cli" convert "${options[@]}" "$source" "$work/out.adi" >> "$work/convert.txt"
      timed "$build/bin/physical_floor" "$source" "$work/out.adi" "$work/floor.out" >> "$work/floor.txt"
    done
    seconds="$(cut -d' ' -f1 "$work/convert.txt" | median)"
    kib="$(cut -d' ' -f2 "$work/convert.txt" | median)"
    floor="$(cut -d' ' -f1 "$work/floor.txt" | median)"
    awk -v k=".${kind^^}" -v n="$n" -v s="$seconds" -v f="$floor" -v m="$kib" \
      'BEGIN { printf "%-6s %-10d %10.2f %10.0f %10.2f %8.2f %12d\n", k, n, s, n / s, f, s / f, m }'
    rm -f "$source" "$work/floor.out"
  done
done
