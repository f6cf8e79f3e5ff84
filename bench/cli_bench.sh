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
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRANE_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target kestrane2adif-cli write_floor >/dev/null
fi
cli="$build/cli/kestrane2adif-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cli" make-lookup /usr/share/hamradio-files/cty.csv "$work/lookup.mdb" >/dev/null

# Calls from many entities, some portable, some unknown, in a .TXT log.
generate() {
  awk -v n="$1" 'BEGIN {
    split("K W N AA DL G F EA I JA VK ZL PY LU UA UR SP OK OM HA YO LZ SV 9A S5 OE HB9 ON PA OZ SM LA OH ES YL LY EI GM GW 4X SU ZS 5Z VU BY HL VE XE CO KH6 KL7 KP4 3A 9Y4 V5 A6 HS", p, " ");
    np = length(p);
    for (i = 0; i < n; i++) {
      call = p[i % np + 1] (i % 10) sprintf("%c%c%c", 65 + i % 26, 65 + int(i / 26) % 26, 65 + int(i / 676) % 26);
      if (i % 17 == 0) call = call "/P";
      if (i % 23 == 0) call = "DL/" call;
      if (i % 101 == 0) call = "Q" call;
      printf "06/15/07,1432,%s,599,579,20M,14.025,CW,100,Joe,\"Spring Field\",\"Via bureau\",\"12 Main St\",\"Apt 3\",L,N,5,\"United States\",K\r\n", call;
    }
  }' > "$2"
}

smaller() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a + 0 < b + 0) ? a : b }'; }

printf "%-10s %12s %12s %12s %8s %12s\n" records "convert s" "rec/s" "floor s" ratio "peak RSS KiB"
for n in 250000 1000000; do
  generate "$n" "$work/log.txt"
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
    floor="$(smaller "$("$build/bench/write_floor" "$work/out.adi" 1)" "$floor")"
  done
  awk -v n="$n" -v s="$best" -v f="$floor" -v m="$rss" \
    'BEGIN { printf "%-10d %12.2f %12.0f %12.3f %8.2f %12d\n", n, s, n / s, f, s / f, m }'
done
