#!/usr/bin/env bash
# Installs the build into a staging folder and checks that everything a
# desktop needs lands where the freedesktop rules expect it, and that the
# installed lookup.mdb (the one the build made) answers.
set -euo pipefail
build="$1"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
for file in usr/bin/kestrane2adif usr/bin/kestrane2adif-cli usr/bin/kestrane-table-reader \
            usr/share/applications/kestrane2adif.desktop \
            usr/share/icons/hicolor/scalable/apps/kestrane2adif.svg \
            usr/share/kestrane2adif/States.txt usr/share/kestrane2adif/lookup.mdb; do
  [ -s "$stage/$file" ] || { echo "missing: $file"; exit 1; }
done
grep -q '^Exec=kestrane2adif --user-data-folder$' "$stage/usr/share/applications/kestrane2adif.desktop"

# The installed lookup resolves a call through the installed batch command.
data="$stage/data"
mkdir "$data"
cp "$stage/usr/share/kestrane2adif/lookup.mdb" "$stage/usr/share/kestrane2adif/States.txt" "$data/"
printf '06/15/07,1432,DL1ABC,599,579,20M,14.025,CW,100,Jo,Berlin,,,,N,N,14,Germany,DL\r\n' > "$data/qso.txt"
"$stage/usr/bin/kestrane2adif-cli" convert --operator N0CALL --date-order MMDDYY --layout ver306 \
  --data-dir "$data" "$data/qso.txt" "$data/qso.adi" 2>/dev/null
grep -q '<DXCC:3>230' "$data/qso.adi"
echo "install layout ok"
