#!/usr/bin/env bash
# Builds every benchmark in one Release build and runs them one after the
# other, so that all figures come from one machine in one run.
#
#   bench/run_all.sh          (figures go to stdout; bench/README.md lists a run)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DKESTRANE_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target conversion_bench lookup_bench physical_floor kestrane2adif-cli window_bench >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bin/kestrane2adif-cli" make-lookup /usr/share/hamradio-files/cty.csv "$work/lookup.mdb" >/dev/null

echo "== machine: $(nproc) cores, $(uname -r), $(date -u +%Y-%m-%d)"
echo "== conversion core vs physical floor and write floor (1,000,000 records, a resolver that answers at once)"
"$build/bin/conversion_bench"
echo "== lookup database from Debian's country file: open, 1,000,000 calls resolved"
KESTRANE_LOOKUP_MDB="$work/lookup.mdb" "$build/bin/lookup_bench" 2>/dev/null | grep -E "^(Open|Million)"
echo "== batch command with the real lookup vs physical floor"
bench/cli_bench.sh "$build"
echo "== window vs batch command (100,000 records)"
bench/window_bench.sh "$build"
