#!/usr/bin/env bash
# Writes a log of RECORDS contacts with calls from 60 entities, some
# portable (/P, DL/…) and some unknown (Q…), so that a run resolves, chooses
# portable parts and logs problems. An OUTPUT whose name ends in .dat gets a
# fixed-record log (a 261-byte file header, then 256-byte records, calls cut
# to the 11 bytes of their field); any other name a .TXT log in the
# "Ver 3.06" layout, dates MMDDYY.
#
#   bench/generate_log.sh RECORDS OUTPUT
set -euo pipefail
case "${2,,}" in
  *.dat) kind=fixed ;;
  *) kind=text ;;
esac
awk -v n="$1" -v kind="$kind" 'BEGIN {
  split("K W N AA DL G F EA I JA VK ZL PY LU UA UR SP OK OM HA YO LZ SV 9A S5 OE HB9 ON PA OZ SM LA OH ES YL LY EI GM GW 4X SU ZS 5Z VU BY HL VE XE CO KH6 KL7 KP4 3A 9Y4 V5 A6 HS", p, " ");
  np = length(p);
  # Blanks pad the fixed records: the reader trims them like NUL bytes.
  if (kind == "fixed") printf "%261s", "";
  for (i = 0; i < n; i++) {
    call = p[i % np + 1] (i % 10) sprintf("%c%c%c", 65 + i % 26, 65 + int(i / 26) % 26, 65 + int(i / 676) % 26);
    if (i % 17 == 0) call = call "/P";
    if (i % 23 == 0) call = "DL/" call;
    if (i % 101 == 0) call = "Q" call;
    if (kind == "fixed") {
      # Date, time and call at 1, 8 and 13; reports, band, frequency, mode,
      # power and name from 25; the QSL flags at 198 and 200.
      record = sprintf("%-256s", sprintf("070615 1432 %-11.11s 599 579 20M 14.025 CW  100  Joe Bloggs", call));
      printf "%sY%sN%s", substr(record, 1, 197), substr(record, 199, 1), substr(record, 201);
    } else {
      printf "06/15/07,1432,%s,599,579,20M,14.025,CW,100,Joe,\"Spring Field\",\"Via bureau\",\"12 Main St\",\"Apt 3\",L,N,5,\"United States\",K\r\n", call;
    }
  }
}' > "$2"
