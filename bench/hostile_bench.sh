#!/usr/bin/env bash
# Hostile inputs to the batch command, against a lookup.mdb built from
# Debian's country file: time and peak memory of each run, checked against
# generous bounds (a bound that fails prints FAIL and the script exits 1).
#
#   bench/hostile_bench.sh [BUILD_DIR]      (default: build-release, built here)
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build-release}"
if [ "$#" -eq 0 ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build "$build" -j2 --target kestrane2adif-cli >/dev/null
fi
cli="$build/bin/kestrane2adif-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$cli" make-lookup /usr/share/hamradio-files/cty.csv "$work/lookup.mdb" >/dev/null
printf 'Texas=TX\r\n' > "$work/States.txt"

failed=0
# name, bound in seconds, bound in KiB, then the .TXT source to convert
measure() {
  local name="$1" max_s="$2" max_kib="$3" source="$4"
  /usr/bin/time -f "%e %M" -o "$work/time.txt" "$cli" convert --operator N0CALL --date-order MMDDYY \
    --layout ver306 --data-dir "$work" "$source" "$work/out.adi" 2>/dev/null || true
  read -r seconds kib < "$work/time.txt"
  local verdict=ok
  if awk -v s="$seconds" -v m="$kib" -v ms="$max_s" -v mk="$max_kib" 'BEGIN { exit !(s > ms || m > mk) }'; then
    verdict=FAIL
    failed=1
  fi
  printf "%-44s %8.2f s %10d KiB   %s (bounds %s s, %s KiB)\n" "$name" "$seconds" "$kib" "$verdict" "$max_s" "$max_kib"
}

line() { printf '06/15/07,1432,%s,599,579,20M,14.025,CW,100,Jo,Town,,,,N,N,5,Texas,K\r\n' "$1"; }

line "DL$(head -c 1000000 /dev/zero | tr '\0' '7')" > "$work/long-call.txt"
measure "one record with a 1 MB call" 2 65536 "$work/long-call.txt"

line "DL/K$(head -c 1000000 /dev/zero | tr '\0' '7')" > "$work/long-portable.txt"
measure "one record with a 1 MB portable call" 2 65536 "$work/long-portable.txt"

head -c 200000000 /dev/zero | tr '\0' 'A' > "$work/long-line.txt"
measure "a 200 MB line without a line end" 30 65536 "$work/long-line.txt"
rm "$work/long-line.txt"

head -c 1048576 /dev/zero | tr '\0' ',' > "$work/commas.txt"
measure "a 1 MiB line of commas (1,048,577 columns)" 10 65536 "$work/commas.txt"

big="$(head -c 1000000 /dev/zero | tr '\0' 'B')"
for i in $(seq 0 59); do
  printf '%*s%s\r\n' "$i" '' "$big" | sed 's/ /,/g'
done > "$work/wandering.txt"
measure "60 lines, a 1 MB column in another place each" 10 65536 "$work/wandering.txt"

exit "$failed"
