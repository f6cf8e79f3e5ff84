#!/usr/bin/python3
"""Answers of two builds' call lookup compared call by call.

Resolves every call of MASTER.SCP and one portable variant of each (the
calls of dxcc_agreement.py) with `kestrane2adif-cli lookup` of two builds,
against a lookup database with table Exact (as make-lookup writes it) and
one without (bin/lookup_without_exact), and prints every call whose answer
line (number, entity name, problem) differs. Exit status 1 when any does.

Developer tool, not a test: it needs hamradio-files.

    bench/compare_lookup_answers.py OLD_BIN_DIR NEW_BIN_DIR
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dxcc_agreement import COUNTRY_FILE, SCP_FILE, read_calls, variant  # noqa: E402


def answers(cli, folder, calls):
    run = subprocess.run([cli, "lookup", "--data-dir", folder], input="\n".join(calls) + "\n",
                         capture_output=True, text=True, encoding="latin-1")
    lines = run.stdout.splitlines()
    if len(lines) != len(calls):
        sys.exit("%s: %d answers for %d calls: %s" % (cli, len(lines), len(calls), run.stderr))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old", help="folder with the old build's kestrane2adif-cli")
    parser.add_argument("new", help="folder with the new build's kestrane2adif-cli and lookup_without_exact")
    args = parser.parse_args()
    old_cli, new_cli = (os.path.abspath(os.path.join(d, "kestrane2adif-cli")) for d in (args.old, args.new))
    strip = os.path.abspath(os.path.join(args.new, "lookup_without_exact"))

    base_calls = read_calls(SCP_FILE)
    calls = base_calls + [text for i, call in enumerate(base_calls) if "/" not in call
                          for text, _ in [variant(call, i)]]
    different = 0
    with tempfile.TemporaryDirectory() as work:
        for name in ("with Exact", "without Exact"):
            folder = os.path.join(work, name.replace(" ", "-"))
            os.mkdir(folder)
            database = os.path.join(folder, "lookup.mdb")
            if name == "with Exact":
                subprocess.run([new_cli, "make-lookup", COUNTRY_FILE, database], check=True, capture_output=True)
            else:
                subprocess.run([strip, COUNTRY_FILE, database], check=True)
            old, new = answers(old_cli, folder, calls), answers(new_cli, folder, calls)
            changed = [(a, b) for a, b in zip(old, new) if a != b]
            different += len(changed)
            print("%s: %d calls, %d answers differ" % (name, len(calls), len(changed)))
            for a, b in changed[:20]:
                print("  old: %s\n  new: %s" % (a, b))
    return 1 if different else 0


if __name__ == "__main__":
    sys.exit(main())
