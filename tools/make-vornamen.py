#!/usr/bin/env python3
"""Generates data/Vornamen.csv, the first-name list that Postello ships beside its executable.

Source: the npm package gender-detection-from-name (MIT licence, (c) Davide Violante), whose
names/*.js files hold lists of first names with their sex for German, English, French,
Italian, Spanish and Turkish. Only that data is used, once, when this script runs.

Rule:
- kept: every name of the German list, and every name that at least two languages list;
- letter: the German list decides a name it knows ("g" where it lists the name for both
  sexes); otherwise each language that lists the name for one sex only gives a vote, the
  majority decides, and an even split gives "g". (The other lists are noisy: French and
  Spanish list Maria and Sabine for both sexes, so a language that lists both gives no vote.)
- only names made of letters: the analysis looks up the parts of a name split at blanks and
  hyphens, so "anne-marie" or "maria del carmen" could never be found.

Output: UTF-8 with byte-order mark, one "Name;letter" per line, sorted, first letter upper-case.

Usage: tools/make-vornamen.py [--package DIR] [--output FILE]
Without --package the script fetches the pinned version with `npm pack` into a temporary folder.
"""
import argparse
import collections
import pathlib
import re
import subprocess
import sys
import tarfile
import tempfile

PACKAGE = "gender-detection-from-name@1.11.5"
LANGUAGES = ["de", "en", "fr", "it", "es", "tr"]
ENTRY = re.compile(r"\[\s*'([^']*)'\s*,\s*'(male|female)'\s*\]")
CHECKS = {"maria": "w", "sabine": "w", "andrea": "w", "jürgen": "m", "uwe": "m",
          "heike": "g", "kim": "w", "peter": "m", "jennifer": "w", "nicola": "g"}


def fetch_package(workdir: pathlib.Path) -> pathlib.Path:
    subprocess.run(["npm", "pack", "--silent", PACKAGE], cwd=workdir, check=True,
                   stdout=subprocess.DEVNULL)
    tarball = next(workdir.glob("*.tgz"))
    with tarfile.open(tarball) as tar:
        members = [m for m in tar.getmembers() if m.name.startswith("package/names/")
                   and m.name.endswith(".js") and m.isfile()]
        tar.extractall(workdir, members=members)
    return workdir / "package"


def read_lists(package: pathlib.Path) -> dict:
    """Per language: name -> set of "male"/"female" (a name may stand twice in one list)."""
    lists = {}
    for lang in LANGUAGES:
        text = (package / "names" / f"{lang}.js").read_text(encoding="utf-8")
        sexes = collections.defaultdict(set)
        for name, sex in ENTRY.findall(text):
            sexes[name].add(sex)
        lists[lang] = sexes
    return lists


def letter_of(sexes: set) -> str:
    if sexes == {"male"}:
        return "m"
    if sexes == {"female"}:
        return "w"
    return "g"


def decide(name: str, lists: dict):
    known = [lang for lang in LANGUAGES if name in lists[lang]]
    if "de" in lists and name in lists["de"]:
        return letter_of(lists["de"][name])
    if len(known) < 2:
        return None
    votes = collections.Counter(letter_of(lists[lang][name]) for lang in known)
    if votes["m"] > votes["w"]:
        return "m"
    if votes["w"] > votes["m"]:
        return "w"
    return "g"


def capitalized(name: str) -> str:
    return name[:1].upper() + name[1:]


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", type=pathlib.Path, help="unpacked npm package folder")
    parser.add_argument("--output", type=pathlib.Path,
                        default=pathlib.Path(__file__).resolve().parent.parent / "data" / "Vornamen.csv")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as tmp:
        package = args.package or fetch_package(pathlib.Path(tmp))
        lists = read_lists(package)

    names = set().union(*(set(lists[lang]) for lang in LANGUAGES))
    table = {}
    for name in names:
        if not name.isalpha():
            continue
        letter = decide(name, lists)
        if letter is not None:
            table[name] = letter

    wrong = {n: (table.get(n), want) for n, want in CHECKS.items() if table.get(n) != want}
    if wrong:
        print(f"the rule gives unexpected letters: {wrong}", file=sys.stderr)
        return 1

    lines = [f"{capitalized(n)};{table[n]}" for n in sorted(table)]
    args.output.write_bytes(b"\xef\xbb\xbf" + ("\n".join(lines) + "\n").encode("utf-8"))
    counts = collections.Counter(table.values())
    print(f"{args.output}: {len(lines)} names ({counts['m']} m, {counts['w']} w, {counts['g']} g)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
