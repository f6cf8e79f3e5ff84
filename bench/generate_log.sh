#!/usr/bin/env bash
# Writes a .TXT log ("Ver 3.06" layout, MMDDYY) of RECORDS contacts with
# calls from 60 entities, some portable (/P, DL/…) and some unknown (Q…),
# so that a run resolves, chooses portable parts and logs problems.
#
#   bench/generate_log.sh RECORDS OUTPUT
set -euo pipefail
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
