#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch
# root with dpkg -x and checks it as a user would meet it: the files are in
# place, the dependencies come from the programs' libraries, the installed
# batch command converts a sample with the packaged data exactly as the
# build's own does, the window started from the menu fills the user's data
# folder from the packaged one, and so does the batch command run without
# a data folder, the programs carry no path of the build
# machine, and the metadata pass appstreamcli, desktop-file-validate and
# lintian (no error).
#
#   check-package.sh BUILD_DIR BUILT_CLI
set -euo pipefail
build="$(cd "$1" && pwd)"
built_cli="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/out/kestrane2adif_*.deb)
[ "${#debs[@]}" -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package, got: ${debs[*]}"; exit 1; }
deb="${debs[0]}"

# Control fields: dpkg-shlibdeps found the programs' libraries.
depends="$(dpkg-deb -f "$deb" Depends)"
depends_names="$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }')"
for lib in libqt6widgets6 libqt6core6 libmdb3 libstdc++6 libc6; do
  grep -qxF "$lib" <<<"$depends_names" || { echo "Depends lacks $lib: $depends"; exit 1; }
done
version="$("$built_cli" --version)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package version is not $version"; exit 1; }
[ "$(dpkg-deb -f "$deb" Section)" = hamradio ]

root="$scratch/root"
dpkg -x "$deb" "$root"
reader=usr/libexec/kestrane2adif/kestrane-table-reader
for file in usr/bin/kestrane2adif usr/bin/kestrane2adif-cli "$reader" \
            usr/share/applications/kestrane2adif.desktop \
            usr/share/icons/hicolor/scalable/apps/kestrane2adif.svg \
            usr/share/metainfo/org.example.kestrane2adif.metainfo.xml \
            usr/share/man/man1/kestrane2adif.1.gz usr/share/man/man1/kestrane2adif-cli.1.gz \
            usr/share/doc/kestrane2adif/copyright usr/share/doc/kestrane2adif/changelog.gz \
            usr/share/doc/kestrane2adif/examples/qso-ver306.txt \
            usr/share/kestrane2adif/States.txt usr/share/kestrane2adif/lookup.mdb; do
  [ -s "$root/$file" ] || { echo "package lacks $file"; exit 1; }
done
# The shipped database is the one the build made, byte for byte.
cmp "$root/usr/share/kestrane2adif/lookup.mdb" "$build/samples/lookup.mdb"
# The table reader is the programs' helper, not a command.
[ ! -e "$root/usr/bin/kestrane-table-reader" ] || { echo "usr/bin holds kestrane-table-reader"; exit 1; }
# Stripped programs, as Debian wants them, that hold no path of the build
# machine: the reader is found relative to the program that runs it.
for program in usr/bin/kestrane2adif usr/bin/kestrane2adif-cli "$reader"; do
  if file "$root/$program" | grep -q "not stripped"; then echo "$program is not stripped"; exit 1; fi
  # A sanitized build keeps its source file names for the sanitizers' reports.
  if [ -z "${KESTRANE_SANITIZED_BUILD:-}" ] && grep -qF -- "$build" "$root/$program"; then
    echo "$program holds the path $build"; exit 1
  fi
done
[ "$("$root/usr/bin/kestrane2adif-cli" --version)" = "$version" ]
# The window answers the same, with no display to reach.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/kestrane2adif" --version)" = "$version" ]

# The packaged batch command and data convert the packaged sample as the
# build's own batch command does with the build's data.
for tree in packaged built; do
  mkdir -p "$scratch/$tree"
  if [ "$tree" = packaged ]; then
    cli="$root/usr/bin/kestrane2adif-cli"
    cp "$root/usr/share/kestrane2adif/lookup.mdb" "$root/usr/share/kestrane2adif/States.txt" "$scratch/$tree/"
  else
    cli="$built_cli"
    cp "$build/samples/lookup.mdb" "$build/samples/States.txt" "$scratch/$tree/"
  fi
  "$cli" convert --operator N0CALL --date-order MMDDYY --layout ver306 --data-dir "$scratch/$tree" \
    "$root/usr/share/doc/kestrane2adif/examples/qso-ver306.txt" "$scratch/$tree/qso.adi" 2>"$scratch/$tree/report"
done
cmp "$scratch/packaged/qso.adi" "$scratch/built/qso.adi"
cmp "$scratch/packaged/KSTR.ERR" "$scratch/built/KSTR.ERR"
# Resolved entities and states, not only empty fields.
grep -q '<DXCC:3>230' "$scratch/packaged/qso.adi"
grep -q '<State:2>TX' "$scratch/packaged/qso.adi"

# Started as the menu entry starts it, the unpacked window copies the
# packaged lookup.mdb and States.txt into the user's data folder: it finds
# the shared data folder beside its own, wherever the tree lies.
exec_line="$(grep '^Exec=' "$root/usr/share/applications/kestrane2adif.desktop")"
args="${exec_line#Exec=kestrane2adif}"
# shellcheck disable=SC2086  # the desktop entry's arguments, split as a launcher does
HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/data" QT_QPA_PLATFORM=offscreen \
  timeout 5 "$root/usr/bin/kestrane2adif" $args >/dev/null 2>&1 || [ $? -eq 124 ]
cmp "$scratch/home/data/kestrane2adif/lookup.mdb" "$root/usr/share/kestrane2adif/lookup.mdb"
cmp "$scratch/home/data/kestrane2adif/States.txt" "$root/usr/share/kestrane2adif/States.txt"
# So does the unpacked batch command, run by a new user in an empty folder
# without --data-dir, and it then finds its data there.
mkdir "$scratch/empty"
answer="$(cd "$scratch/empty" && env -u XDG_DATA_HOME HOME="$scratch/newuser" \
  "$root/usr/bin/kestrane2adif-cli" lookup W1AW 2>"$scratch/lookup.err")" || { cat "$scratch/lookup.err"; exit 1; }
[[ "$answer" == "W1AW	291	"* ]] || { echo "lookup in an empty folder answered: $answer"; exit 1; }
cmp "$scratch/newuser/.local/share/kestrane2adif/lookup.mdb" "$root/usr/share/kestrane2adif/lookup.mdb"

# Metadata validators.
appstreamcli validate --no-net "$root/usr/share/metainfo/org.example.kestrane2adif.metainfo.xml"
desktop-file-validate "$root/usr/share/applications/kestrane2adif.desktop"
grep -q '<launchable type="desktop-id">kestrane2adif.desktop</launchable>' \
  "$root/usr/share/metainfo/org.example.kestrane2adif.metainfo.xml"

# lintian: no error; the remaining warnings are printed for the log.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package ok: $(basename "$deb")"
