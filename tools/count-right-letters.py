#!/usr/bin/env python3
"""Counts, per group of a checked name list, how many names a first-name table gives the
right letter, looked up as the program looks them up.

Each TABLE argument is a Vornamen.csv; "--before FILE" adds a table read with the lookup of
before names were folded (a to z without case only), for comparing an old table with the
new one. Writes one line per group: the group, the number of names, then per table the
right ones; with --wrong, the names each table gets wrong and what it says instead.

Usage: tools/count-right-letters.py [--list FILE] [--before OLD.csv] [--wrong] [TABLE ...]
Without TABLE: data/Vornamen.csv. Example, the table of the last commit against the work tree:
  git show HEAD:data/Vornamen.csv > /tmp/old.csv
  tools/count-right-letters.py --before /tmp/old.csv data/Vornamen.csv
"""
import argparse
import collections
import pathlib
import sys

from firstnames import Lookup, read_name_list, read_table

ROOT = pathlib.Path(__file__).resolve().parent.parent


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", type=pathlib.Path, default=ROOT / "tools" / "vornamen-pruefliste.txt")
    parser.add_argument("--before", type=pathlib.Path, help="a table read with the lookup before folding")
    parser.add_argument("--wrong", action="store_true", help="list the names each table gets wrong")
    parser.add_argument("tables", nargs="*", type=pathlib.Path)
    args = parser.parse_args()

    lookups = []
    if args.before:
        lookups.append((f"{args.before.name} (before)", Lookup(read_table(args.before), fold=False)))
    for table in args.tables or ([] if args.before else [ROOT / "data" / "Vornamen.csv"]):
        lookups.append((table.name, Lookup(read_table(table))))

    groups = collections.OrderedDict()
    for group, name, letter, _ in read_name_list(args.list):
        groups.setdefault(group, []).append((name, "" if letter == "-" else letter))

    width = max(len(g) for g in groups) + 2
    print("group".ljust(width) + "names  " + "  ".join(label for label, _ in lookups))
    totals = [0] * len(lookups)
    count = 0
    wrong = collections.defaultdict(list)
    for group, names in groups.items():
        right = []
        for i, (label, lookup) in enumerate(lookups):
            hits = 0
            for name, letter in names:
                got = lookup(name)
                if got == letter:
                    hits += 1
                else:
                    wrong[label].append(f"{group}: {name} {letter} -> {got or '-'}")
            right.append(hits)
            totals[i] += hits
        count += len(names)
        print(group.ljust(width) + f"{len(names):5}  " + "  ".join(f"{h:5}" for h in right))
    print("all".ljust(width) + f"{count:5}  " + "  ".join(f"{t:5}" for t in totals))

    if args.wrong:
        for label, lines in wrong.items():
            print(f"\nwrong with {label}:")
            for line in lines:
                print("  " + line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
