#!/usr/bin/env bash
# Installs the build into a staging folder and checks that everything a
# desktop needs lands where the freedesktop rules expect it, that the
# installed lookup.mdb (the one the build made) answers, and that the
# installed programs find their table reader only at its place relative to
# themselves, never through a path of the machine that built them.
#
#   check-install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
source_dir="$(cd "$2" && pwd)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
reader=usr/libexec/kestrane2adif/kestrane-table-reader
for file in usr/bin/kestrane2adif usr/bin/kestrane2adif-cli "$reader" \
            usr/share/applications/kestrane2adif.desktop \
            usr/share/icons/hicolor/scalable/apps/kestrane2adif.svg \
            usr/share/kestrane2adif/States.txt usr/share/kestrane2adif/lookup.mdb; do
  [ -s "$stage/$file" ] || { echo "missing: $file"; exit 1; }
done
# The reader is a helper of the programs, not a command.
[ ! -e "$stage/usr/bin/kestrane-table-reader" ] || { echo "usr/bin holds kestrane-table-reader"; exit 1; }
grep -q '^Exec=kestrane2adif --user-data-folder$' "$stage/usr/share/applications/kestrane2adif.desktop"

# No program carries a path of the build machine (its debug information
# aside, which a stripped copy lacks): a program that did could run
# whatever file lies there.
for program in usr/bin/kestrane2adif usr/bin/kestrane2adif-cli "$reader"; do
  strip -o "$stage/stripped" "$stage/$program"
  for path in "$build" "$source_dir"; do
    [ -n "${KESTRANE_SANITIZED_BUILD:-}" ] && continue  # source names kept for the sanitizers' reports
    if grep -qF -- "$path" "$stage/stripped"; then echo "$program holds the path $path"; exit 1; fi
  done
done
rm "$stage/stripped"

# The installed lookup resolves a call through the installed batch command,
# also once the installed tree has been moved.
data="$stage/data"
mkdir "$data"
cp "$stage/usr/share/kestrane2adif/lookup.mdb" "$stage/usr/share/kestrane2adif/States.txt" "$data/"
printf '06/15/07,1432,DL1ABC,599,579,20M,14.025,CW,100,Jo,Berlin,,,,N,N,14,Germany,DL\r\n' > "$data/qso.txt"
mv "$stage/usr" "$stage/moved"
"$stage/moved/bin/kestrane2adif-cli" convert --operator N0CALL --date-order MMDDYY --layout ver306 \
  --data-dir "$data" "$data/qso.txt" "$data/qso.adi" 2>/dev/null
grep -q '<DXCC:3>230' "$data/qso.adi"

# A new user's first run, in a folder of their own and without --data-dir:
# the per-user data folder is made and filled from the installed data, and
# named on stderr.
home="$stage/home"
mine="$stage/mine"
mkdir "$home" "$mine"
printf '06/15/99,1432,DL1ABC,599,579,20M,14.025,CW,100,J\374rgen,Berlin,,,,N,N,14,Germany,DL\r\n' > "$mine/qso.txt"
(cd "$mine" && env -u XDG_DATA_HOME HOME="$home" "$stage/moved/bin/kestrane2adif-cli" convert --operator N0CALL \
  --date-order auto --layout ver306 --charset utf-8 qso.txt qso.adi 2>"$stage/err") || { cat "$stage/err"; exit 1; }
grep -q '<DXCC:3>230' "$mine/qso.adi"
grep -q "<NAME:7>J$(printf '\303\274')rgen" "$mine/qso.adi"
grep -qF "convert: using the data folder $home/.local/share/kestrane2adif" "$stage/err" || { cat "$stage/err"; exit 1; }
grep -qF "convert: date order MMDDYY" "$stage/err" || { cat "$stage/err"; exit 1; }
for file in lookup.mdb States.txt; do
  cmp -s "$stage/moved/share/kestrane2adif/$file" "$home/.local/share/kestrane2adif/$file" ||
    { echo "the per-user data folder lacks the installed $file"; exit 1; }
done

# Without its reader the installed batch command names the place it looked
# at, and runs no other reader.
rm "$stage/moved/libexec/kestrane2adif/kestrane-table-reader"
if "$stage/moved/bin/kestrane2adif-cli" lookup --data-dir "$data" DL1ABC >/dev/null 2>"$stage/err"; then
  echo "the batch command found a reader that was not installed"; exit 1
fi
grep -qF "(looked for $stage/moved/libexec/kestrane2adif/kestrane-table-reader: missing)" "$stage/err" ||
  { cat "$stage/err"; exit 1; }
echo "install layout ok"
