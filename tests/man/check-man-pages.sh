#!/usr/bin/env bash
# Keeps the manual pages in step with the programs' --help: every
# subcommand, option, positional argument and choice that --help prints is
# in the page, and every option the page names is one that --help prints.
# The pages must also format without a groff or man warning.
#
#   check-man-pages.sh CLI WINDOW MAN_DIR
set -euo pipefail
cli="$1"
window="$2"
man_dir="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The page's text with roff escapes for "-" undone.
page_text() { sed -e 's/\\-/-/g' -e 's/\\e/\\/g' "$1"; }
# The same without comments and without the EXAMPLES section, whose shell
# commands have options of other programs.
page_options_text() {
  page_text "$1" | grep -v '^\.\\"' | awk '/^\.SH / { skip = ($2 == "EXAMPLES") } !skip'
}

# Lines of the --help section that starts with "$2:" (CLI11 layout: a
# heading, then indented entries, then a blank line).
section() { awk -v heading="$2:" '$0 == heading { on = 1; next } on && /^$/ { on = 0 } on' <<<"$1"; }

# Every word that --help names (options, positionals, choices, subcommands)
# must appear in the page as a word of its own.
expect_in_page() {
  local page="$1" word="$2" origin="$3"
  grep -qE -- "(^|[^A-Za-z0-9_-])${word}([^A-Za-z0-9_-]|\$)" <(page_text "$page") ||
    fail "$(basename "$page"): $origin prints '$word', the page does not name it"
}

# Options of the page (words that start with a dash at a word boundary) must
# all be known to --help.
expect_in_help() {
  local page="$1" help="$2"
  local option
  for option in $(page_options_text "$page" | grep -oE -- '(^|[ ,|[(])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
    grep -qE -- "(^|[ ,])${option}([ ,=]|\$)" <<<"$help" ||
      fail "$(basename "$page"): names $option, which no --help prints"
  done
}

# groff warnings, as Debian's lintian looks for them.
expect_clean_format() {
  local page="$1" out
  out="$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)"
  [ -z "$out" ] || fail "$(basename "$page"): formatting warnings: $out"
}

# ---- the batch command ----
cli_page="$man_dir/kestrane2adif-cli.1"
top_help="$("$cli" --help)"
all_help="$top_help"
subcommands="$(section "$top_help" Subcommands | awk '{ print $1 }')"
[ -n "$subcommands" ] || fail "kestrane2adif-cli --help lists no subcommands"
for sub in $subcommands; do
  expect_in_page "$cli_page" "$sub" "kestrane2adif-cli --help"
  sub_help="$("$cli" "$sub" --help)"
  all_help+=$'\n'"$sub_help"
  for positional in $(section "$sub_help" Positionals | awk '{ print $1 }'); do
    expect_in_page "$cli_page" "$positional" "kestrane2adif-cli $sub --help"
  done
  for choice in $(grep -oE '\{[^}]*\}' <<<"$sub_help" | tr -d '{}' | tr ',' ' '); do
    expect_in_page "$cli_page" "$choice" "kestrane2adif-cli $sub --help"
  done
done
for option in $(grep -oE -- '(^|[ ,])--?[a-z][a-z-]*' <<<"$all_help" | grep -oE -- '--?[a-z][a-z-]*' | sort -u); do
  expect_in_page "$cli_page" "$option" "kestrane2adif-cli"
done
expect_in_help "$cli_page" "$all_help"
expect_clean_format "$cli_page"
grep -q "kestrane2adif $("$cli" --version)\"" "$cli_page" ||
  fail "kestrane2adif-cli.1: its header does not carry the version $("$cli" --version)"

# ---- the window (Qt's parser; no display needed for --help) ----
window_page="$man_dir/kestrane2adif.1"
window_help="$(QT_QPA_PLATFORM=offscreen "$window" --help 2>/dev/null)"
# Qt lists options as "  -h, --help   Text" or "  --user-data-folder  Text".
window_options="$(grep -E '^ +-' <<<"$window_help" | sed -E 's/^ +//; s/  .*//; s/, / /g' | tr ' ' '\n' | sort -u)"
[ -n "$window_options" ] || fail "kestrane2adif --help lists no options"
for option in $window_options; do
  expect_in_page "$window_page" "$option" "kestrane2adif --help"
done
# Qt's own options (-platform, -style) are accepted by every Qt program.
expect_in_help "$window_page" "$window_help"$'\n'"  -platform -style"
expect_clean_format "$window_page"

[ "$failures" -eq 0 ] || exit 1
echo "manual pages match --help"
