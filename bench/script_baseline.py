#!/usr/bin/env python3
"""A straightforward script that does what `convert` does for a "Ver 3.06"
.TXT log (date order MMDDYY) and builds the whole output in memory before
writing it once: the yardstick for the batch command in bench/README.md.

It resolves calls from the country file directly (exact calls, then the
longest prefix of the call, or of the longer side of a portable call), so
its DXCC numbers differ from the converter's in the portable rules; the work
per record is the same kind: split, look up, format.

    bench/script_baseline.py COUNTRY_CSV LOG.TXT OUT.adi
"""
import csv
import sys


def load_country_file(path):
    prefixes, exact = {}, {}
    with open(path, encoding="latin-1") as f:
        for row in csv.reader(f):
            if len(row) < 10:
                continue
            dxcc = row[2]
            for token in row[9].rstrip(";").split():
                text = token.split("(")[0].split("[")[0].split("<")[0].split("{")[0].split("~")[0]
                if text.startswith("="):
                    exact.setdefault(text[1:].upper(), dxcc)
                else:
                    prefixes.setdefault(text.upper(), dxcc)
    return prefixes, exact, max(len(p) for p in prefixes)


def resolve(call, prefixes, exact, longest):
    probe = call.upper().replace("\\", "/")
    if probe in exact:
        return exact[probe]
    if "/" in probe:
        probe = max(probe.split("/"), key=len)
    for length in range(min(len(probe), longest), 0, -1):
        found = prefixes.get(probe[:length])
        if found is not None:
            return found
    return ""


def field(tag, value):
    return f"<{tag}:{len(value)}>{value}"


def main():
    country_csv, log, out = sys.argv[1:4]
    prefixes, exact, longest = load_country_file(country_csv)
    records = ["ADIF conversion by Varnhold <ADIF_VER:3>2.0\r\nFor support: x@example.org<EOH>\r\n"]
    problems = []
    with open(log, encoding="latin-1", newline="") as f:
        for line in csv.reader(f):
            if len(line) < 19 or len(line[0]) != 8:
                problems.append("Bad input record : " + ",".join(line))
                continue
            c = line
            dxcc = resolve(c[2], prefixes, exact, longest)
            if not dxcc:
                problems.append("Could not find country for " + c[2])
            date = ("19" if int(c[0][6:8]) >= 40 else "20") + c[0][6:8] + c[0][0:2] + c[0][3:5]
            qsl = "R" if c[14].upper() == "L" else c[14]
            address = (c[12] + " " + c[13]).strip()
            records.append("".join([
                field("station_callsign", "N0CALL"), field("QSO_DATE", date), field("TIME_ON", c[1]),
                field("CALL", c[2]), field("DXCC", dxcc), field("RST_RCVD", c[3]), field("RST_SENT", c[4]),
                field("BAND", c[5]), field("FREQ", c[6]), field("MODE", c[7]), field("TX_PWR", c[8]),
                field("NAME", c[9]), field("QTH", c[10]), field("ADDRESS", address), field("NOTES", c[11]),
                field("QSL_SENT", qsl), field("QSL_RCVD", c[15]), field("CQZ", c[16]), field("Country", c[17]),
                field("PFX", c[18]), "<EOR>\r\n"]))
    with open(out, "w", encoding="latin-1", newline="") as f:
        f.write("".join(records))
    with open(out + ".err", "w", encoding="latin-1", newline="") as f:
        f.write("".join(p + "\r\n" for p in problems))


if __name__ == "__main__":
    main()
