#!/usr/bin/env bash
# Converts one sample log as samples/README.md shows and compares what the
# run leaves -- the ADIF file, KSTR.ERR (or that there is none), standard
# output and error, the exit status -- byte for byte with the copies kept in
# tests/golden/NAME/. Any change of output shows here, and once the copies
# are written again, as a diff in git.
#
#   check-golden.sh CLI SAMPLES_DIR LOOKUP_MDB GOLDEN_DIR NAME SUPPORT_ADDRESS
#
# With KESTRANE_UPDATE_GOLDEN=1 it writes the copies instead of comparing
# (tests/golden/update.sh BUILD_DIR does so for every run).
set -euo pipefail
export LC_ALL=C
cli=$1 samples=$2 lookup=$3 golden=$4 name=$5 address=$6

# The copies hold the build's default support address. A build made with
# another one (KESTRANE_SUPPORT_ADDRESS) writes that instead; it is put in
# place of the default before comparing, and taken out again on update.
readonly kept_address=kestrane2adif-support@example.org
# Every file a run can leave. output.adi and KSTR.ERR are kept whenever the
# run makes them, even empty, since whether they exist is part of the
# result; the streams only when the run printed something.
readonly files=(output.adi KSTR.ERR stdout.txt stderr.txt exit-status)

row=$(awk -v n="$name" '$1 == n' "$golden/runs.txt")
[ -n "$row" ] || { echo "golden $name: no such run in $golden/runs.txt"; exit 1; }
read -r _ log options <<<"$row"
read -ra arguments <<<"$options"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A data folder of the run's own: runs in parallel must not write into one
# another's KSTR.ERR.
mkdir "$work/data" "$work/run" "$work/kept"
cp "$lookup" "$work/data/lookup.mdb"
cp "$samples/States.txt" "$work/data/States.txt"
cp "$samples/$log" "$work/$log"

# Relative names only, so that nothing the run prints depends on where the
# temporary folder lies. A hang ends after two minutes (status 124).
status=0
(cd "$work" && timeout -k 5 120 "$cli" convert "${arguments[@]}" --data-dir data "$log" run/output.adi \
    >run/stdout.txt 2>run/stderr.txt) || status=$?
echo "$status" >"$work/run/exit-status"
[ ! -e "$work/data/KSTR.ERR" ] || mv "$work/data/KSTR.ERR" "$work/run/KSTR.ERR"
for stream in stdout.txt stderr.txt; do
  [ -s "$work/run/$stream" ] || rm "$work/run/$stream"
done

# Replaces the address $2 by $3 in file $1 (no shell or regex meaning is
# given to either).
swap_address() {
  FROM=$2 TO=$3 perl -0777 -pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$1"
}

if [ "${KESTRANE_UPDATE_GOLDEN:-}" = 1 ]; then
  rm -rf "${golden:?}/$name"
  mkdir "$golden/$name"
  for file in "${files[@]}"; do
    [ -e "$work/run/$file" ] || continue
    [ "$address" = "$kept_address" ] || swap_address "$work/run/$file" "$address" "$kept_address"
    cp "$work/run/$file" "$golden/$name/$file"
  done
  echo "golden $name: wrote $golden/$name (exit status $status)"
  exit 0
fi

[ -d "$golden/$name" ] || {
  echo "golden $name: $golden/$name is missing; write it with tests/golden/update.sh BUILD_DIR"
  exit 1
}
for file in "${files[@]}"; do
  [ ! -e "$golden/$name/$file" ] || cp "$golden/$name/$file" "$work/kept/$file"
  [ ! -e "$work/kept/$file" ] || [ "$address" = "$kept_address" ] ||
    swap_address "$work/kept/$file" "$kept_address" "$address"
done

failed=0
cd "$work"
for file in "${files[@]}"; do
  if [ ! -e "kept/$file" ] && [ ! -e "run/$file" ]; then continue; fi
  if [ ! -e "kept/$file" ]; then
    echo "golden $name: the run wrote $file, which tests/golden/$name/ does not hold:"
    head -c 2000 "run/$file"; echo
    failed=1
  elif [ ! -e "run/$file" ]; then
    echo "golden $name: the run wrote no $file, but tests/golden/$name/$file is kept"
    failed=1
  elif ! where=$(cmp "kept/$file" "run/$file" 2>&1); then
    # cmp names the first differing byte and its line ("... differ: byte
    # 1234, line 40", or "EOF on run/output.adi after byte ..."); diff shows
    # the lines around it.
    echo "golden $name: $file differs from tests/golden/$name/$file: $where"
    diff -U1 --label "tests/golden/$name/$file" --label "this run's $file" "kept/$file" "run/$file" | head -n 30 || true
    failed=1
  fi
done
if [ "$failed" = 1 ]; then
  echo "golden $name: convert ${options} --data-dir DATA $log OUTPUT changed its output."
  echo "If the change is meant, write the copies again and commit the diff: tests/golden/update.sh BUILD_DIR"
  exit 1
fi
echo "golden $name: output.adi, KSTR.ERR, the streams and the exit status are as kept"
