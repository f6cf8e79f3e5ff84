#!/usr/bin/python3
"""DXCC agreement of the batch command with an independent resolver.

Resolves every call of a super-check-partial file (MASTER.SCP) and one
portable variant of each (CALL/P, PFX/CALL, CALL/MM, ...) twice with
`kestrane2adif-cli convert`: once with a lookup database without table
Exact (as make-lookup wrote it before that table existed) and once with the
database that make-lookup writes now. Both are compared with pyhamtools
(Debian package python3-pyhamtools), run offline on the same country file,
and every difference is sorted into a class.

Developer tool, not a test: it needs python3-pyhamtools and hamradio-files.

    bench/dxcc_agreement.py BUILD_DIR [--show N]
"""

import argparse
import collections
import json
import os
import plistlib
import re
import subprocess
import sys
import tempfile

COUNTRY_FILE = "/usr/share/hamradio-files/cty.csv"
SCP_FILE = "/usr/share/hamradio-files/MASTER.SCP"
PREFIXES = ["DL", "F", "EA8", "KH6", "VP2E", "G", "I", "JA", "VE", "OH0", "HB0", "3A", "W", "PJ4", "KP4"]
OVERRIDES = re.compile(r"\(.*?\)|\[.*?\]|<.*?>|\{.*?\}|~.*?~")


def read_country_file(path):
    """Entities as (primary prefix, name, dxcc, tokens) from the CSV form."""
    entities = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            if not line.strip():
                continue
            fields = line.rstrip("\r\n").split(",")
            tokens = fields[9].strip().rstrip(";").split()
            entities.append((fields[0], fields[1], int(fields[2]), tokens))
    return entities


def write_pyhamtools_data(entities, folder):
    """cty.plist and the name-to-number mapping that pyhamtools reads from
    the current folder. The plist holds one entry per key: a key that
    several entities list keeps the first, and a prefix wins over an exact
    call of the same text (EF6 is a prefix of the Balearics and an exact
    call of Spain), as a prefix decides far more calls."""
    prefixes = {}
    exact_calls = {}
    mapping = {}
    for primary, name, dxcc, tokens in entities:
        mapping[name] = dxcc
        for token in tokens:
            exact = token.startswith("=")
            key = OVERRIDES.sub("", token.lstrip("="))
            entry = {"Country": name, "Prefix": primary, "ADIF": dxcc, "CQZone": 0, "ITUZone": 0,
                     "Continent": "", "Latitude": 0.0, "Longitude": 0.0, "GMTOffset": 0.0, "ExactCallsign": exact}
            if key:
                (exact_calls if exact else prefixes).setdefault(key, entry)
    with open(os.path.join(folder, "cty.plist"), "wb") as f:
        plistlib.dump({**exact_calls, **prefixes}, f)
    with open(os.path.join(folder, "countryfilemapping.json"), "w") as f:
        json.dump(mapping, f)


def read_calls(path):
    with open(path, encoding="latin-1") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


KINDS = ["CALL/P", "PFX/CALL", "CALL/MM", "CALL/QRP", "CALL/M", "CALL/digit", "CALL/PFX", "CALL/AM"]


def variant(call, index):
    """One portable form of call and its kind, chosen by the call's
    position: every kind gets an even share of the calls."""
    kind = KINDS[index % len(KINDS)]
    prefix = PREFIXES[index // len(KINDS) % len(PREFIXES)]
    digit = str(index // len(KINDS) % 10)
    text = kind.replace("CALL", call).replace("PFX", prefix).replace("digit", digit)
    return text, kind


def write_log(calls, path):
    with open(path, "w", newline="") as f:
        for call in calls:
            f.write("06/15/07,1432,%s,599,579,20M,14.025,CW,100,,,,,,L,N,5,,\r\n" % call)


ADIF_FIELD = re.compile(r"<(\w+):(\d+)(?::\w)?>", re.I)


def read_answers(adif_path):
    """The DXCC field of each record, in order: a number, or '' for none."""
    with open(adif_path, encoding="latin-1") as f:
        text = f.read()
    text = text[text.upper().index("<EOH>") + 5:]
    answers = []
    for record in re.split(r"<EOR>", text, flags=re.I)[:-1]:
        dxcc = ""
        for match in ADIF_FIELD.finditer(record):
            if match.group(1).upper() == "DXCC":
                start = match.end()
                dxcc = record[start:start + int(match.group(2))]
        answers.append(dxcc)
    return answers


def read_problems(folder):
    path = os.path.join(folder, "KSTR.ERR")
    if not os.path.exists(path):
        return {}
    problems = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            for pattern in (r"Ambiguous PFX: \S* for (\S+)$", r"Could not find country for (\S+)$",
                            r"Could not determine which part of (\S+) to use\.$"):
                match = re.search(pattern, line)
                if match:
                    problems.setdefault(match.group(1), line)
    return problems


def run_ours(cli, folder, log, calls):
    output = os.path.join(folder, "out.adi")
    subprocess.run([cli, "convert", "--operator", "N0CALL", "--date-order", "MMDDYY", "--layout", "ver306",
                    "--data-dir", folder, log, output], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    answers = read_answers(output)
    if len(answers) != len(calls):
        sys.exit("expected %d records, found %d" % (len(calls), len(answers)))
    problems = read_problems(folder)
    return [(dxcc, problems.get(call, "") if dxcc in ("", "0") else "") for call, dxcc in zip(calls, answers)]


def run_pyhamtools(folder, calls):
    os.chdir(folder)  # pyhamtools reads its name-to-number mapping from here
    from pyhamtools import Callinfo, LookupLib
    info = Callinfo(LookupLib(lookuptype="countryfile", filename=os.path.join(folder, "cty.plist")))
    answers = []
    for call in calls:
        try:
            answers.append(info.get_adif_id(call))
        except (KeyError, ValueError, AttributeError):  # AttributeError: its own fault on e.g. "3A/"
            answers.append(None)
    return answers


def agrees(ours, theirs):
    number, problem = ours
    if theirs in (998, 999):  # maritime or aeronautical mobile: no entity
        return number in ("", "0") and not problem
    if theirs is None:
        return number in ("", "0")
    return number == str(theirs)


def classify(call, ours, theirs, exact_calls):
    """Why the two answers differ."""
    number, problem = ours
    if call.upper() in exact_calls:
        return "rule of the system: an exact call of the country file wins (pyhamtools tests /MM and /AM first)"
    if problem.startswith("Ambiguous PFX"):
        return "data model: a prefix or call of several entities is ambiguous"
    if re.search(r"/\d$", call):
        return "rule of the system: /digit is special, the call keeps its prefix (pyhamtools moves the call area)"
    if problem.startswith("Could not determine"):
        return "rule of the system: sides of equal length, neither special"
    if theirs is None and number:
        return "pyhamtools: does not decode the call (its call pattern)"
    if "/" in call:
        return "rule of the system: the shorter side names the country (pyhamtools decides by its own patterns)"
    return "unexplained: look for a fault"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="CMake build folder with bin/kestrane2adif-cli and bin/lookup_without_exact")
    parser.add_argument("--show", type=int, default=5, help="examples to print per class")
    args = parser.parse_args()
    cli = os.path.abspath(os.path.join(args.build, "bin", "kestrane2adif-cli"))
    strip = os.path.abspath(os.path.join(args.build, "bin", "lookup_without_exact"))

    base_calls = read_calls(SCP_FILE)
    variants = [variant(call, i) for i, call in enumerate(base_calls) if "/" not in call]
    calls = base_calls + [text for text, _ in variants]
    kinds = ["MASTER.SCP"] * len(base_calls) + [kind for _, kind in variants]
    entities = read_country_file(COUNTRY_FILE)
    exact_calls = {OVERRIDES.sub("", t[1:]).upper() for e in entities for t in e[3] if t.startswith("=")}

    with tempfile.TemporaryDirectory() as work:
        before, after, theirs_dir = (os.path.join(work, name) for name in ("before", "after", "pyhamtools"))
        for folder in (before, after, theirs_dir):
            os.mkdir(folder)
        subprocess.run([strip, COUNTRY_FILE, os.path.join(before, "lookup.mdb")], check=True)
        subprocess.run([cli, "make-lookup", COUNTRY_FILE, os.path.join(after, "lookup.mdb")], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        log = os.path.join(work, "calls.txt")
        write_log(calls, log)
        ours = {"before": run_ours(cli, before, log, calls), "after": run_ours(cli, after, log, calls)}
        write_pyhamtools_data(entities, theirs_dir)
        theirs = run_pyhamtools(theirs_dir, calls)
        os.chdir("/")

    n_base = len(base_calls)
    print("calls: %d from %s, %d portable variants" % (n_base, os.path.basename(SCP_FILE), len(calls) - n_base))
    print("%-12s %8s %10s %10s" % ("kind", "calls", "before", "after"))
    same = {name: [agrees(o, t) for o, t in zip(answers, theirs)] for name, answers in ours.items()}
    for kind in ["MASTER.SCP"] + KINDS + ["variants", "all"]:
        chosen = [i for i, k in enumerate(kinds)
                  if k == kind or kind == "all" or (kind == "variants" and k != "MASTER.SCP")]
        print("%-12s %8d %9.3f%% %9.3f%%" % (kind, len(chosen),
                                           *(100.0 * sum(same[name][i] for i in chosen) / len(chosen)
                                             for name in ("before", "after"))))
    worse = [calls[i] for i in range(len(calls)) if same["before"][i] and not same["after"][i]]
    print("agreed before, differ after: %d %s" % (len(worse), " ".join(worse[:10])))
    rules = [i for i, (call, o, t) in enumerate(zip(calls, ours["after"], theirs))
             if not same["after"][i] and classify(call, o, t, exact_calls).startswith("rule")]
    print("all, leaving out the %d calls that the system's own rules decide otherwise: %.3f%%" % (
        len(rules), 100.0 * sum(same["after"]) / (len(calls) - len(rules))))
    classes = collections.defaultdict(list)
    for call, kind, o, t in zip(calls, kinds, ours["after"], theirs):
        if not agrees(o, t):
            classes[(kind == "MASTER.SCP", classify(call, o, t, exact_calls))].append((call, o, t))
    print("differences after, by class (MASTER.SCP calls first, then variants):")
    for (plain, name), items in sorted(classes.items(), key=lambda item: (not item[0][0], -len(item[1]))):
        print("  %6d  %-8s %s" % (len(items), "SCP" if plain else "variant", name))
        for call, (number, problem), t in items[:args.show]:
            print("            %-16s ours %-4s %-45s pyhamtools %s" % (call, number or "-", problem[:45], t))


if __name__ == "__main__":
    main()
