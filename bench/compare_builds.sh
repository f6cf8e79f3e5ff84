#!/usr/bin/env bash
# Shows that two builds of the batch command behave the same for a user:
# every case runs OLD's and NEW's bin/kestrane2adif-cli on the same input,
# each in a fresh copy of the same data folder (lookup.mdb and States.txt
# of OLD_BUILD_DIR/samples), and compares byte for byte what the run leaves
# behind: the folder it ran in (the ADIF output, KSTR.ERR or its absence,
# any other file, their types and modes), standard output, standard error
# (the temporary folders' paths replaced by @RUN@, @SIDE@ and @TMP@) and
# the exit status. One line per case, "same" or "DIFFERS: what", then
# "N passed, N failed"; the exit status is 1 when any case differs. A case
# that finds no data folder has each build fill the per-user one (under a
# HOME of its own) from what that build ships, so there the two databases
# are each build's own. Big files are compared in place with cmp and removed
# with the case; nothing is kept unless COMPARE_KEEP says so.
#
#   bench/compare_builds.sh OLD_BUILD_DIR NEW_BUILD_DIR
#
# Groups of cases: samples (every sample log under every option set that
# applies, ADIF to standard output, the lookup subcommand), hostile
# (damaged, odd and missing sources, outputs and data folders, usage
# errors), fuzz (the inputs of tests/fuzz/corpus), big (bench/generate_log.sh
# logs of 250,000 and 1,000,000 records) and pipe (sources that are pipes).
#
# Environment:
#   COMPARE_ONLY=REGEX      run only the cases whose name matches (grep -E)
#   COMPARE_KEEP=DIR        move the two run folders of each differing case
#                           into DIR (kept after the run) for a closer look
#   COMPARE_TIMEOUT=SECONDS bound on each run (default 120; a run that
#                           passes it has exit status 124)
#   COMPARE_VERBOSE=1       print under each case OLD's exit status, the
#                           first line of its standard error and its files
set -uo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: $0 OLD_BUILD_DIR NEW_BUILD_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd -P)"
old="$(cd "$1" && pwd -P)" || exit 2
new="$(cd "$2" && pwd -P)" || exit 2
for build in "$old" "$new"; do
  if [ ! -x "$build/bin/kestrane2adif-cli" ]; then
    echo "$0: $build/bin/kestrane2adif-cli is not there" >&2
    exit 2
  fi
done
for file in lookup.mdb States.txt; do
  if [ ! -f "$old/samples/$file" ]; then
    echo "$0: $old/samples/$file is not there" >&2
    exit 2
  fi
done
only="${COMPARE_ONLY:-}"
keep="${COMPARE_KEEP:-}"
limit="${COMPARE_TIMEOUT:-120}"
verbose="${COMPARE_VERBOSE:-}"

work="$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX")" || exit 2
work="$(cd "$work" && pwd -P)"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf "$work"' EXIT
in="$work/in"
mkdir -p "$in"
cp "$old/samples/lookup.mdb" "$old/samples/States.txt" "$in/"
if [ -n "$keep" ]; then mkdir -p "$keep" && keep="$(cd "$keep" && pwd -P)"; fi

# A path as a sed pattern.
pattern() { printf '%s' "$1" | sed 's/[][\.*^$/]/\\&/g'; }
work_pattern="$(pattern "$work")"

passed=0
failed=0
number=0

# One side of a case, in $work/SIDE: run/ is the data folder, the current
# folder and the place of the output; home/ is HOME. Reads the case's
# settings from the globals set by check.
run_side() {
  local side="$1" build="$2"
  local top="$work/$side"
  local run="$top/run"
  rm -rf "$top"
  mkdir -p "$run" "$top/home"
  cp "$in/lookup.mdb" "$in/States.txt" "$run/"
  local hook
  for hook in "${case_setup[@]}"; do
    eval "$hook \"\$run\""
  done
  local writer=""
  if [ -n "$case_fifo" ]; then
    mkfifo "$run/$case_fifo"
    timeout 60 cat "$case_fifo_source" > "$run/$case_fifo" &
    writer=$!
  fi
  local arguments=() a
  for a in "${case_args[@]}"; do arguments+=("${a//@RUN@/$run}"); done
  local environment=(PATH=/usr/bin:/bin HOME="$top/home" LANG="${LANG:-C.UTF-8}")
  [ -n "${LC_ALL:-}" ] && environment+=(LC_ALL="$LC_ALL")
  local command=(env -i "${environment[@]}" timeout -k 5 "$limit" "$build/bin/kestrane2adif-cli" "${arguments[@]}")
  (
    cd "$run/$case_cwd" || exit 125
    if [ -n "$case_pipe" ]; then
      # shellcheck disable=SC2002 # a pipe on purpose, not the file
      cat "$case_pipe" | "${command[@]}"
    else
      "${command[@]}" < "${case_stdin:-/dev/null}"
    fi
  ) > "$top/stdout" 2> "$top/stderr.raw"
  echo "$?" > "$top/status"
  if [ -n "$writer" ]; then
    kill "$writer" 2>/dev/null
    wait "$writer" 2>/dev/null
  fi
  sed -e "s/$(pattern "$run")/@RUN@/g" -e "s/$(pattern "$top")/@SIDE@/g" -e "s/$work_pattern/@TMP@/g" \
    "$top/stderr.raw" > "$top/stderr"
  # What the run left in its folder and in HOME: every path, its type and
  # mode (a symbolic link's target too), to compare the folders' shapes
  # before their files' bytes.
  (cd "$top" && find run home -mindepth 1 -printf '%p %y %m %l\n' | LC_ALL=C sort) > "$top/files"
}

# check NAME [--setup 'FUNCTION ARGS'] [--stdin FILE] [--pipe FILE]
#       [--fifo NAME FILE] [--cwd SUBFOLDER] -- ARGUMENTS...
# Runs kestrane2adif-cli ARGUMENTS for both builds in turn, @RUN@ in
# an argument standing for the run's folder, and prints the verdict.
#   --setup    called with the run's folder before the run (may be repeated)
#   --stdin    standard input read from FILE (otherwise /dev/null)
#   --pipe     standard input a pipe that cat FILE writes into
#   --fifo     a named pipe NAME in the run's folder that cat FILE writes into
#   --cwd      the run starts in that folder under the run's folder
check() {
  local name="$1"
  shift
  case_setup=()
  case_stdin=""
  case_pipe=""
  case_fifo=""
  case_fifo_source=""
  case_cwd="."
  while [ "$#" -gt 0 ]; do
    case "$1" in
      --setup) case_setup+=("$2"); shift 2 ;;
      --stdin) case_stdin="$2"; shift 2 ;;
      --pipe) case_pipe="$2"; shift 2 ;;
      --fifo) case_fifo="$2"; case_fifo_source="$3"; shift 3 ;;
      --cwd) case_cwd="$2"; shift 2 ;;
      --) shift; break ;;
      *) echo "check $name: unknown setting $1" >&2; exit 2 ;;
    esac
  done
  case_args=("$@")
  wanted "$name" || return 0
  number=$((number + 1))

  # One after the other: a run locks its source, so that a second run on
  # the same file at the same time would find it in use.
  run_side old "$old"
  run_side new "$new"

  local what=() o="$work/old" n="$work/new"
  local old_status new_status
  old_status="$(cat "$o/status")"
  new_status="$(cat "$n/status")"
  [ "$old_status" = "$new_status" ] || what+=("exit status $old_status vs $new_status")
  cmp -s "$o/stdout" "$n/stdout" || what+=("stdout ($(first_difference "$o/stdout" "$n/stdout"))")
  cmp -s "$o/stderr" "$n/stderr" || what+=("stderr ($(first_difference "$o/stderr" "$n/stderr"))")
  if ! cmp -s "$o/files" "$n/files"; then
    local changed
    changed="$(diff "$o/files" "$n/files" | sed -n 's/^[<>] \([^ ]*\) .*/\1/p' | sort -u | tr '\n' ' ')"
    what+=("files: ${changed% }")
  fi
  local path type rest
  while read -r path type rest; do
    [ "$type" = f ] || continue
    [ -f "$n/$path" ] || continue
    cmp -s "$o/$path" "$n/$path" || what+=("$path ($(first_difference "$o/$path" "$n/$path"))")
  done < "$o/files"

  if [ "${#what[@]}" -eq 0 ]; then
    passed=$((passed + 1))
    printf '%-78s same\n' "$name"
  fi
  if [ -n "$verbose" ]; then
    printf '    exit %s; %s; files: %s\n' "$old_status" "$(head -n 1 "$o/stderr" | cut -c 1-150)" \
      "$(cut -d' ' -f1,2 "$o/files" | tr '\n' ' ')"
  fi
  if [ "${#what[@]}" -eq 0 ]; then
    :
  else
    failed=$((failed + 1))
    local joined
    joined="$(printf '%s, ' "${what[@]}")"
    printf '%-78s DIFFERS: %s\n' "$name" "${joined%, }"
    if [ -n "$keep" ]; then
      mkdir -p "$keep/$number"
      mv "$o" "$keep/$number/old"
      mv "$n" "$keep/$number/new"
      printf '%s\n' "$name" > "$keep/$number/case"
    fi
  fi
  rm -rf "$o" "$n"
}

# Whether COMPARE_ONLY lets through any of the case names NAME... (so that
# inputs that no case would read are not made).
wanted() { [ -z "$only" ] || printf '%s\n' "$@" | grep -Eq -- "$only"; }

# The checksums of every input under $in, which no run may change: a build
# that wrote into a shared input would otherwise go unseen, since the runs
# do not leave it in their own folders.
snapshot() { (cd "$in" && find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum) > "$work/inputs.sha256"; }

# A verdict line of its own: the inputs are as snapshot last made them.
untouched() {
  wanted "$1" || return 0
  local changed
  changed="$(cd "$in" && sha256sum --quiet -c "$work/inputs.sha256" 2>/dev/null | sed 's/^\.\///; s/: FAILED.*/ changed/' | tr '\n' ' ')"
  if [ -z "$changed" ]; then
    passed=$((passed + 1))
    printf '%-78s same\n' "$1"
  else
    failed=$((failed + 1))
    printf '%-78s DIFFERS: %s\n' "$1" "${changed% }"
  fi
}

# Where two files first differ: "byte N", "old is shorter" or "new is shorter".
first_difference() {
  local answer
  answer="$(cmp "$1" "$2" 2>&1 | head -n 1)"
  case "$answer" in
    *"differ: byte "*) answer="${answer#*differ: byte }"; echo "byte ${answer%%,*}" ;;
    *"EOF on $1"*) echo "old is shorter" ;;
    *"EOF on $2"*) echo "new is shorter" ;;
    *) echo "$answer" ;;
  esac
}

# Setup helpers, each called with the run's folder last.
write_file() { printf '%b' "$1" > "$3/$2"; }            # write_file BYTES NAME RUN
copy_in() { cp "$1" "$3/$2"; }                          # copy_in SOURCE NAME RUN
make_folder() { mkdir -p "$2/$1"; }                     # make_folder NAME RUN
make_fifo() { mkfifo "$2/$1"; }                         # make_fifo NAME RUN
link_to() { ln -s "$1" "$3/$2"; }                       # link_to TARGET NAME RUN
remove() { rm -f "$2/$1"; }                             # remove NAME RUN
cut_file() { truncate -s "$2" "$3/$1"; }                # cut_file NAME SIZE RUN
read_only() { chmod 444 "$2/$1"; }                      # read_only NAME RUN
no_access() { chmod 000 "$2/$1"; }                      # no_access NAME RUN
hard_link() { ln "$3/$1" "$3/$2"; }                     # hard_link TARGET NAME RUN
q() { printf '%q' "$1"; }                               # a word for a setup

# The runs read copies of the sample logs, never the tree's own files.
S="$in/samples"
mkdir -p "$S"
cp "$root"/samples/*.txt "$root"/samples/*.dat "$S/"
convert=(convert --operator N0CALL --data-dir @RUN@)
out=@RUN@/out.adi

# ---------------------------------------------------------------------------
# samples: every sample log under every option set that applies.
orders=(MMDDYY DDMMYY YYMMDD YYDDMM auto)
layouts=(ver306 other)
charsets=(as-is utf-8 ascii)
for log in qso-ver306.txt qso-other.txt qso-awkward.txt qso-awkward-other.txt qso-accents-cp1252.txt qso-accents-utf8.txt \
  qso-legacy.txt; do
  for order in "${orders[@]}"; do
    for layout in "${layouts[@]}"; do
      for charset in "${charsets[@]}"; do
        check "samples $log $order $layout $charset" -- \
          "${convert[@]}" --date-order "$order" --layout "$layout" --charset "$charset" "$S/$log" "$out"
      done
    done
  done
done
for log in qso.dat qso-awkward.dat qso-accents.dat qso-legacy.dat; do
  for charset in "${charsets[@]}"; do
    check "samples $log $charset" -- "${convert[@]}" --charset "$charset" "$S/$log" "$out"
  done
done
# The commands of samples/README.md, as written there.
check "samples readme ver306" -- "${convert[@]}" --date-order MMDDYY --layout ver306 "$S/qso-ver306.txt" "$out"
check "samples readme other" -- "${convert[@]}" --date-order DDMMYY --layout other "$S/qso-other.txt" "$out"
check "samples readme dat" -- "${convert[@]}" "$S/qso.dat" "$out"
check "samples readme awkward" -- "${convert[@]}" --date-order MMDDYY --layout ver306 "$S/qso-awkward.txt" "$out"
check "samples readme awkward-other" -- "${convert[@]}" --date-order YYMMDD --layout other "$S/qso-awkward-other.txt" "$out"
check "samples readme awkward-dat" -- "${convert[@]}" "$S/qso-awkward.dat" "$out"
check "samples readme accents-cp1252" -- "${convert[@]}" --date-order auto --layout ver306 --charset utf-8 "$S/qso-accents-cp1252.txt" "$out"
check "samples readme accents-utf8" -- "${convert[@]}" --date-order auto --layout other --charset ascii "$S/qso-accents-utf8.txt" "$out"
check "samples readme accents-dat" -- "${convert[@]}" --charset utf-8 "$S/qso-accents.dat" "$out"
check "samples readme legacy" -- "${convert[@]}" --date-order MMDDYY --layout ver306 --charset utf-8 "$S/qso-legacy.txt" "$out"
check "samples readme legacy-dat" -- "${convert[@]}" --charset utf-8 "$S/qso-legacy.dat" "$out"
# A .DAT with the options of a .TXT; the data folder found as the current
# folder; a previous output and KSTR.ERR written over.
check "samples qso.dat with --date-order and --layout" -- "${convert[@]}" --date-order DDMMYY --layout other "$S/qso.dat" "$out"
check "samples qso-ver306.txt, data folder = current folder" -- \
  convert --operator N0CALL --date-order MMDDYY --layout ver306 "$S/qso-ver306.txt" out.adi
check "samples qso-awkward.txt over a longer output and KSTR.ERR" \
  --setup "copy_in $(q "$S/qso-awkward.txt") out.adi" --setup "copy_in $(q "$S/qso-other.txt") KSTR.ERR" -- \
  "${convert[@]}" --date-order MMDDYY --layout ver306 "$S/qso-awkward.txt" "$out"
check "samples qso-ver306.txt, a clean log after a KSTR.ERR" --setup "write_file 'old problems\r\n' KSTR.ERR" -- \
  "${convert[@]}" --date-order MMDDYY --layout ver306 "$S/qso-ver306.txt" "$out"
check "samples qso-ver306.txt, operator in lower case" -- \
  convert --operator n0call/p --data-dir @RUN@ --date-order MMDDYY --layout ver306 "$S/qso-ver306.txt" "$out"
# ADIF to standard output.
check "samples qso-ver306.txt MMDDYY ver306 to stdout" -- "${convert[@]}" --date-order MMDDYY --layout ver306 "$S/qso-ver306.txt" -
check "samples qso-other.txt DDMMYY other to stdout" -- "${convert[@]}" --date-order DDMMYY --layout other "$S/qso-other.txt" -
check "samples qso-accents-utf8.txt auto other ascii to stdout" -- \
  "${convert[@]}" --date-order auto --layout other --charset ascii "$S/qso-accents-utf8.txt" -
check "samples qso.dat to stdout" -- "${convert[@]}" "$S/qso.dat" -
check "samples qso-awkward.dat utf-8 to stdout" -- "${convert[@]}" --charset utf-8 "$S/qso-awkward.dat" -

# The lookup subcommand: the calls of the sample logs and portable or odd
# calls, on the command line and on standard input.
calls_file="$in/calls.txt"
{
  for log in "$S"/*.txt; do
    awk -F, 'NR > 1 { gsub(/"/, "", $3); print $3 }' "$log" | tr -d '\r'
  done
  for log in "$S"/*.dat; do
    size=$(stat -c %s "$log")
    for ((at = 261; at + 256 <= size; at += 256)); do
      tail -c +$((at + 13)) "$log" | head -c 11 | tr -d '\0'
      echo
    done
  done
  printf '%s\n' K1ABC/P K1ABC/QRP DL/K1ABC F/G4ABC W1AW/KH6 VE3ABC/W4 EA8/DL1ABC AB1/CD2 K2ABC/ QZ9ZZ \
    k1abc dl1abc/p UA3TT/2 UA9QCP/3/P VP2E/7A3C SP1NY/MM K1ABC/AM K1ABC/MM K1ABC/M G1P/DL B4Q/QRP \
    JH8Y0H / // /P DL/ 3A/ ./. "K1ABC P" "  W1AW  " "DL1ABC$(printf '\t')" "W1AW$(printf '\r')" \
    "$(printf 'D\xc3\x9c1ABC')" "$(printf 'D\xdc1ABC')" "K1ABC/$(printf '\x01')" \
    "$(head -c 300 /dev/zero | tr '\0' 'K')" "DL/$(head -c 300 /dev/zero | tr '\0' '7')"
} > "$calls_file"
mapfile -t calls < "$calls_file"
snapshot
check "samples lookup, ${#calls[@]} calls as arguments" -- lookup --data-dir @RUN@ "${calls[@]}"
check "samples lookup, ${#calls[@]} calls through a pipe" --pipe "$calls_file" -- lookup --data-dir @RUN@
check "samples lookup, ${#calls[@]} calls from a file" --stdin "$calls_file" -- lookup --data-dir @RUN@
check "samples lookup, calls of the samples, data folder = current folder" --stdin "$calls_file" -- lookup
check "samples lookup, one call" -- lookup --data-dir @RUN@ W1AW
check "samples lookup, an empty call" -- lookup --data-dir @RUN@ ""
check "samples lookup, after --" -- lookup --data-dir @RUN@ -- -K1ABC K1ABC
printf 'K1ABC\r\nDL/K1ABC\r\n\r\n  \r\nQZ9ZZ' > "$in/calls-crlf.txt"
check "samples lookup, CR LF and no last line end" --pipe "$in/calls-crlf.txt" -- lookup --data-dir @RUN@

untouched "inputs untouched by the samples cases"

# ---------------------------------------------------------------------------
# hostile: sources, outputs, data folders and command lines that go wrong.
H="$in/hostile"
mkdir -p "$H"
line() { printf '06/15/07,1432,%s,599,579,20M,14.025,CW,100,Jo,Town,,,,N,N,5,Texas,K\r\n' "$1"; }
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }
good="$(line W1AW)"
line "DL$(repeat 7 1000000)" > "$H/long-call.txt"
line "DL/K$(repeat 7 1000000)" > "$H/long-portable.txt"
line "K1ABC/$(repeat 7 1000000)" > "$H/long-portable-suffix.txt"
repeat A 20000000 > "$H/long-line.txt"
{ printf '%s' "$good"; repeat A 1048586; printf '\r\n%s' "$good"; } > "$H/long-line-between.txt"
repeat , 1048576 > "$H/commas.txt"
big_column="$(repeat B 1000000)"
for i in $(seq 0 19); do printf '%*s%s\r\n' "$i" '' "$big_column" | sed 's/ /,/g'; done > "$H/wandering.txt"
: > "$H/empty.txt"
: > "$H/empty.dat"
printf '\xef\xbb\xbf' > "$H/bom.txt"
printf '\xef\xbb\xbf%s' "$good" > "$H/bom-line.txt"
printf '\xef\xbb\xbf\xef\xbb\xbf%s' "$good" > "$H/bom-twice.txt"
printf '\xef\xbb%s' "$good" > "$H/bom-cut.txt"
printf '\x1a' > "$H/ctrl-z.txt"
printf '\x1a' > "$H/ctrl-z.dat"
printf '%s%s\x1a' "$good" "$(line DL1ABC)" > "$H/ctrl-z-end.txt"
printf '%s\x1a%s' "$good" "$(line DL1ABC)" > "$H/ctrl-z-middle.txt"
head -c 4096 /dev/zero > "$H/nul.txt"
printf '06/15/07,1432,W1\0AW,599,579,20M,14.025,CW,100,J\0o,Town,,,,N,N,5,Texas,K\r\n%s' "$(line DL1ABC)" > "$H/nul-in-line.txt"
{ line W1AW; line DL1ABC; line K1ABC/P; } | tr -d '\n' > "$H/cr-only.txt"
{ line W1AW; line DL1ABC; line K1ABC/P; } | tr -d '\r' > "$H/lf-only.txt"
{ line W1AW; line DL1ABC | tr -d '\r'; line K1ABC/P | tr -d '\n'; printf '\r\r\n\n'; line JA1ABC; } > "$H/mixed-ends.txt"
printf '%s' "$good" | tr -d '\r\n' > "$H/no-line-end.txt"
printf '%s06/15/07,1432,"DL1ABC,599,579,20M\r\n%s' "$good" "$(line K1ABC)" > "$H/open-quote.txt"
printf '06/15/07,1432,"W1""AW",599,579,20M,"14,025",CW,100,"Jo ""Ed""",Town\r\n' > "$H/quotes-short.txt"
printf '%s' "$(line '')" > "$H/empty-call.txt"
printf '\r\n\r\n\r\n' > "$H/blank-lines.txt"
printf ',,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\r\n' > "$H/commas-short.txt"
printf '99/99/99,9999,W1AW\r\n06/15/07\r\n06/15/07,,\r\n' > "$H/short-lines.txt"
awk 'BEGIN { for (i = 0; i < 20000; i++) printf "06/15/07,1432,K%d%c%c,599,579,20M,14.025,CW,100,Jo,Town,,,,N,N,5,Texas,K\r\n", i % 10, 65 + i % 26, 65 + int(i / 26) % 26 }' > "$H/many-lines.txt"
fixed() { printf '%-256s' "070615 1432 $1"; }
{ head -c 261 /dev/zero; fixed W1AW; fixed DL1ABC; } > "$H/two.dat"
{ head -c 261 /dev/zero; fixed W1AW; fixed DL1ABC; fixed K1ABC | head -c 100; } > "$H/truncated.dat"
{ head -c 261 /dev/zero; fixed W1AW; fixed DL1ABC; fixed K1ABC | head -c 12; } > "$H/truncated-in-date.dat"
head -c 261 /dev/zero > "$H/header.dat"
head -c 100 /dev/zero > "$H/short-header.dat"
{ head -c 261 /dev/zero; head -c 256 /dev/zero; } > "$H/nul-record.dat"
{ head -c 261 /dev/zero; repeat ' ' 256; fixed W1AW; } > "$H/blank-record.dat"
{ head -c 261 /dev/zero; printf '\x1a'; } > "$H/header-ctrl-z.dat"
{ head -c 261 /dev/zero; for ((i = 0; i < 600; i++)); do fixed "DL$((i % 10))ABC"; done; } > "$H/many.dat"
python3 - "$H" << 'EOF'
import random, sys
random.seed(20261217)
folder = sys.argv[1]
for name, size in (("random.txt", 300000), ("random.dat", 300000 + 261)):
    with open(f"{folder}/{name}", "wb") as f:
        f.write(bytes(random.getrandbits(8) for _ in range(size)))
# Lines of random printable bytes, commas and quotes.
alphabet = b'0123456789/:,."ABCDEFKLWZ \t\r\n\x1a\xfc\xc3'
with open(f"{folder}/random-lines.txt", "wb") as f:
    f.write(bytes(random.choice(alphabet) for _ in range(300000)))
EOF
cp "$S/qso-ver306.txt" "$H/QSO.TXT"
cp "$S/qso.dat" "$H/QSO.DAT"
cp "$S/qso-ver306.txt" "$H/qso.csv"
cp "$S/qso-ver306.txt" "$H/qso"
cp "$S/qso-ver306.txt" "$H/qso.txt.bak"
snapshot

text_options=(--date-order MMDDYY --layout ver306)
for source in long-call.txt long-portable.txt long-portable-suffix.txt long-line.txt long-line-between.txt \
  commas.txt wandering.txt empty.txt bom.txt bom-line.txt bom-twice.txt bom-cut.txt ctrl-z.txt ctrl-z-end.txt \
  ctrl-z-middle.txt nul.txt nul-in-line.txt cr-only.txt lf-only.txt mixed-ends.txt no-line-end.txt open-quote.txt \
  quotes-short.txt empty-call.txt blank-lines.txt commas-short.txt short-lines.txt many-lines.txt random.txt \
  random-lines.txt QSO.TXT qso.csv qso qso.txt.bak; do
  check "hostile $source" -- "${convert[@]}" "${text_options[@]}" "$H/$source" "$out"
done
for source in random.txt random-lines.txt mixed-ends.txt bom-line.txt; do
  check "hostile $source auto other utf-8" -- "${convert[@]}" --date-order auto --layout other --charset utf-8 "$H/$source" "$out"
done
check "hostile nul.txt ascii" -- "${convert[@]}" "${text_options[@]}" --charset ascii "$H/nul.txt" "$out"
for source in empty.dat ctrl-z.dat two.dat truncated.dat truncated-in-date.dat header.dat short-header.dat \
  nul-record.dat blank-record.dat header-ctrl-z.dat many.dat random.dat QSO.DAT; do
  check "hostile $source" -- "${convert[@]}" "$H/$source" "$out"
done
check "hostile random.dat utf-8" -- "${convert[@]}" --charset utf-8 "$H/random.dat" "$out"
check "hostile random.dat ascii" -- "${convert[@]}" --charset ascii "$H/random.dat" "$out"
check "hostile long-line.txt to stdout" -- "${convert[@]}" "${text_options[@]}" "$H/long-line.txt" -
check "hostile truncated.dat to stdout" -- "${convert[@]}" "$H/truncated.dat" -

# Sources that are not there or not a file.
check "hostile source missing" --setup "write_file 'previous output' out.adi" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/missing.txt "$out"
check "hostile source missing, .DAT" -- "${convert[@]}" @RUN@/missing.dat "$out"
check "hostile source in a missing folder" -- "${convert[@]}" "${text_options[@]}" @RUN@/no/such/qso.txt "$out"
check "hostile source is a folder" --setup "make_folder log.txt" --setup "write_file 'previous output' out.adi" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/log.txt "$out"
check "hostile source is a folder, .DAT" --setup "make_folder log.dat" -- "${convert[@]}" @RUN@/log.dat "$out"
check "hostile source is a device" --setup "link_to /dev/zero zero.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/zero.txt "$out"
check "hostile source is a device, .DAT" --setup "link_to /dev/null null.dat" -- "${convert[@]}" @RUN@/null.dat "$out"
check "hostile source is a dangling link" --setup "link_to gone.txt qso.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/qso.txt "$out"
check "hostile source is a link to a sample" --setup "link_to $(q "$S/qso-ver306.txt") qso.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/qso.txt "$out"
check "hostile source without read permission" --setup "copy_in $(q "$S/qso.dat") qso.dat" --setup "no_access qso.dat" -- \
  "${convert[@]}" @RUN@/qso.dat "$out"
check "hostile source /dev/stdin from a file" --stdin "$S/qso-ver306.txt" -- \
  "${convert[@]}" "${text_options[@]}" /dev/stdin "$out"

# Outputs that cannot be written or that are the source.
check "hostile output in a missing folder" -- "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" @RUN@/no/such/out.adi
check "hostile output in a missing folder, .DAT" -- "${convert[@]}" "$S/qso.dat" @RUN@/no/out.adi
check "hostile output is a folder" --setup "make_folder out.adi" -- "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile output is /dev/null" -- "${convert[@]}" "$S/qso.dat" /dev/null
check "hostile output is a pipe" --setup "make_fifo out.adi" -- "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile output is a link to a file" --setup "write_file 'previous output' target.adi" --setup "link_to target.adi out.adi" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile output is a dangling link" --setup "link_to target.adi out.adi" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile output is read-only" --setup "write_file 'previous output' out.adi" --setup "read_only out.adi" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile output equal to the source" --setup "copy_in $(q "$S/qso-ver306.txt") qso.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/qso.txt @RUN@/qso.txt
check "hostile output equal to the source, .DAT" --setup "copy_in $(q "$S/qso.dat") qso.dat" -- \
  "${convert[@]}" @RUN@/qso.dat @RUN@/qso.dat
check "hostile output equal to the source, spelt otherwise" --setup "copy_in $(q "$S/qso-ver306.txt") qso.txt" --setup "make_folder sub" -- \
  "${convert[@]}" "${text_options[@]}" qso.txt ./sub/../qso.txt
check "hostile output a link to the source" --setup "copy_in $(q "$S/qso.dat") qso.dat" --setup "link_to qso.dat out.adi" -- \
  "${convert[@]}" @RUN@/qso.dat "$out"
check "hostile output a hard link to the source" --setup "copy_in $(q "$S/qso.dat") qso.dat" --setup "hard_link qso.dat out.adi" -- \
  "${convert[@]}" @RUN@/qso.dat "$out"
check "hostile output is KSTR.ERR" -- "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" @RUN@/KSTR.ERR
check "hostile output is lookup.mdb" -- "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" @RUN@/lookup.mdb

# Data folders that are odd.
check "hostile data folder missing" -- convert --operator N0CALL --data-dir @RUN@/none "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile data folder without lookup.mdb" --setup "remove lookup.mdb" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile lookup.mdb cut to 4 KiB" --setup "cut_file lookup.mdb 4096" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile lookup.mdb empty" --setup "cut_file lookup.mdb 0" -- "${convert[@]}" "$S/qso.dat" "$out"
check "hostile lookup.mdb is a folder" --setup "remove lookup.mdb" --setup "make_folder lookup.mdb" -- \
  "${convert[@]}" "$S/qso.dat" "$out"
check "hostile lookup.mdb is a pipe" --setup "remove lookup.mdb" --setup "make_fifo lookup.mdb" -- \
  "${convert[@]}" "$S/qso.dat" "$out"
check "hostile lookup.mdb of random bytes" --setup "copy_in $(q "$H/random.dat") lookup.mdb" -- "${convert[@]}" "$S/qso.dat" "$out"
check "hostile States.txt missing" --setup "remove States.txt" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile States.txt of random bytes" --setup "copy_in $(q "$H/random-lines.txt") States.txt" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile States.txt is a folder" --setup "remove States.txt" --setup "make_folder States.txt" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile KSTR.ERR is a folder" --setup "make_folder KSTR.ERR" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile KSTR.ERR is a pipe" --setup "make_fifo KSTR.ERR" -- \
  "${convert[@]}" "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile no data folder, none in the current folder" --setup "make_folder sub" --cwd sub -- \
  convert --operator N0CALL "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile lookup without lookup.mdb" --setup "remove lookup.mdb" -- lookup --data-dir @RUN@ W1AW
check "hostile lookup, lookup.mdb cut" --setup "cut_file lookup.mdb 65536" -- lookup --data-dir @RUN@ W1AW
check "hostile lookup, no data folder" --setup "make_folder sub" --cwd sub -- lookup W1AW
check "hostile lookup, 1 MB call" --stdin "$H/long-call.txt" -- lookup --data-dir @RUN@
check "hostile lookup, 20 MB line" --stdin "$H/long-line.txt" -- lookup --data-dir @RUN@
check "hostile lookup, random bytes" --stdin "$H/random.txt" -- lookup --data-dir @RUN@
check "hostile lookup, NUL bytes" --pipe "$H/nul.txt" -- lookup --data-dir @RUN@

# Command lines.
check "hostile usage: missing --operator" -- convert --data-dir @RUN@ "${text_options[@]}" "$S/qso-ver306.txt" "$out"
check "hostile usage: missing --layout" -- "${convert[@]}" --date-order MMDDYY "$S/qso-ver306.txt" "$out"
check "hostile usage: missing --date-order" -- "${convert[@]}" --layout ver306 "$S/qso-ver306.txt" "$out"
check "hostile usage: unknown --date-order" -- "${convert[@]}" --date-order DDYYMM --layout ver306 "$S/qso-ver306.txt" "$out"
check "hostile usage: --date-order in lower case" -- "${convert[@]}" --date-order mmddyy --layout Ver306 "$S/qso-ver306.txt" "$out"
check "hostile usage: unknown --charset" -- "${convert[@]}" --charset latin1 "$S/qso.dat" "$out"
check "hostile usage: unknown option" -- "${convert[@]}" --verbose "$S/qso.dat" "$out"
check "hostile usage: missing OUTPUT" -- "${convert[@]}" "$S/qso.dat"
check "hostile usage: one positional too many" -- "${convert[@]}" "$S/qso.dat" "$out" extra
check "hostile usage: option given twice" -- "${convert[@]}" --charset utf-8 --charset ascii "$S/qso-accents.dat" "$out"
check "hostile usage: empty --operator" -- convert --operator "" --data-dir @RUN@ "$S/qso.dat" "$out"
check "hostile usage: 100 kB --operator" -- convert --operator "$(repeat K 100000)" --data-dir @RUN@ "$S/qso.dat" "$out"
check "hostile usage: --operator with bytes over 127" -- convert --operator "$(printf 'N\xdc\xc3\x9c')" --data-dir @RUN@ "$S/qso.dat" "$out"
check "hostile usage: no arguments" --
check "hostile usage: unknown subcommand" -- transform x y
check "hostile usage: convert alone" -- convert
check "hostile usage: --help" -- --help
check "hostile usage: --version" -- --version
check "hostile usage: convert --help" -- convert --help
check "hostile usage: lookup --help" -- lookup --help
check "hostile usage: make-lookup without arguments" -- make-lookup

untouched "inputs untouched by the hostile cases"

# ---------------------------------------------------------------------------
# fuzz: the inputs of tests/fuzz/corpus, their first byte read as the
# harnesses read it (the options of the run; filler in front or between).
F="$in/fuzz"
mkdir -p "$F"
python3 - "$root/tests/fuzz/corpus" "$F" << 'EOF'
import os, sys
corpus, folder = sys.argv[1], sys.argv[2]
orders = ["MMDDYY", "DDMMYY", "YYMMDD", "YYDDMM"]
charsets = ["as-is", "utf-8", "ascii", "as-is"]
with open(f"{folder}/cases", "w") as cases:
    for name in sorted(os.listdir(f"{corpus}/FuzzTextLog")):
        data = open(f"{corpus}/FuzzTextLog/{name}", "rb").read()
        if not data:
            continue
        flags, skip, source = data[0], 1, b""
        if flags & 0xE0 == 0xE0:
            if len(data) < 2:
                continue
            source, skip = b"x" * (65536 - data[1]), 2
        source += data[skip:]
        layout = (flags >> 2) & 3
        order = orders[flags & 3] if layout in (1, 2) else "auto"
        options = f"--date-order {order} --layout {'ver306' if layout < 2 else 'other'} --charset {charsets[(flags >> 4) & 3]}"
        open(f"{folder}/{name}.txt", "wb").write(source)
        cases.write(f"text {name}.txt {options}\n")
    for name in sorted(os.listdir(f"{corpus}/FuzzFixedLog")):
        data = open(f"{corpus}/FuzzFixedLog/{name}", "rb").read()
        if data and data[0] & 0x80 and len(data) >= 261:
            filler = (b"070615 1432 K1FILL".ljust(256, b" ")) * 254
            data = data[:261] + filler + data[261:]
        charset = charsets[(data[0] >> 5) & 3] if data else "as-is"
        open(f"{folder}/{name}.dat", "wb").write(data)
        cases.write(f"fixed {name}.dat --charset {charset}\n")
    for name in sorted(os.listdir(f"{corpus}/FuzzLookupInput")):
        data = open(f"{corpus}/FuzzLookupInput/{name}", "rb").read()
        open(f"{folder}/{name}.calls", "wb").write(data[1:])
        cases.write(f"lookup {name}.calls\n")
EOF
snapshot
while read -r kind file options; do
  if [ "$kind" = lookup ]; then
    check "fuzz lookup $file" --pipe "$F/$file" -- lookup --data-dir @RUN@
  else
    read -r -a words <<< "$options"
    check "fuzz $kind $file $options" -- "${convert[@]}" "${words[@]}" "$F/$file" "$out"
  fi
done < "$F/cases"
untouched "inputs untouched by the fuzz cases"
rm -rf "$F" "$H"
snapshot

# ---------------------------------------------------------------------------
# pipe: sources that are pipes, which the batch command reads as they arrive
# (a regular file it reads otherwise).
check "pipe qso-ver306.txt through /dev/stdin" --pipe "$S/qso-ver306.txt" -- \
  "${convert[@]}" "${text_options[@]}" /dev/stdin "$out"
check "pipe qso.dat through /dev/stdin" --pipe "$S/qso.dat" -- "${convert[@]}" /dev/stdin "$out"
check "pipe qso-ver306.txt through a pipe, as log.txt" --pipe "$S/qso-ver306.txt" --setup "link_to /dev/stdin log.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/log.txt "$out"
check "pipe qso-awkward.txt through a pipe, as log.txt, to stdout" --pipe "$S/qso-awkward.txt" --setup "link_to /dev/stdin log.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/log.txt -
check "pipe qso.dat through a pipe, as log.dat" --pipe "$S/qso.dat" --setup "link_to /dev/stdin log.dat" -- \
  "${convert[@]}" @RUN@/log.dat "$out"
check "pipe qso-accents.dat through a pipe, as log.dat, ascii" --pipe "$S/qso-accents.dat" --setup "link_to /dev/stdin log.dat" -- \
  "${convert[@]}" --charset ascii @RUN@/log.dat "$out"
check "pipe qso-ver306.txt from a file, as log.txt" --stdin "$S/qso-ver306.txt" --setup "link_to /dev/stdin log.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/log.txt "$out"
check "pipe qso-awkward.txt through a named pipe" --fifo log.txt "$S/qso-awkward.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/log.txt "$out"
check "pipe qso-accents-utf8.txt through a named pipe, auto other utf-8" --fifo log.txt "$S/qso-accents-utf8.txt" -- \
  "${convert[@]}" --date-order auto --layout other --charset utf-8 @RUN@/log.txt "$out"
check "pipe qso-ver306.txt through a named pipe to stdout" --fifo log.txt "$S/qso-ver306.txt" -- \
  "${convert[@]}" "${text_options[@]}" @RUN@/log.txt -
check "pipe qso.dat through a named pipe" --fifo log.dat "$S/qso.dat" -- "${convert[@]}" @RUN@/log.dat "$out"
check "pipe qso-awkward.dat through a named pipe, utf-8" --fifo log.dat "$S/qso-awkward.dat" -- \
  "${convert[@]}" --charset utf-8 @RUN@/log.dat "$out"

untouched "inputs untouched by the pipe cases"

# ---------------------------------------------------------------------------
# big: the benchmark logs (compared in place, then removed).
for n in 250000 1000000; do
  for kind in txt dat; do
    source="$in/log-$n.$kind"
    name="big $n records .${kind^^}"
    names=("$name")
    [ "$n" = 250000 ] && names+=("$name to stdout" "$name through a named pipe" "$name, ascii")
    wanted "${names[@]}" || continue
    "$root/bench/generate_log.sh" "$n" "$source"
    snapshot
    options=()
    [ "$kind" = txt ] && options=("${text_options[@]}")
    check "$name" -- "${convert[@]}" "${options[@]}" "$source" "$out"
    if [ "$n" = 250000 ]; then
      check "$name to stdout" -- "${convert[@]}" "${options[@]}" "$source" -
      check "$name through a named pipe" --fifo "log.$kind" "$source" -- \
        "${convert[@]}" "${options[@]}" "@RUN@/log.$kind" "$out"
      check "$name, ascii" -- "${convert[@]}" "${options[@]}" --charset ascii "$source" "$out"
    fi
    untouched "inputs untouched by the $name cases"
    rm -f "$source"
  done
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
