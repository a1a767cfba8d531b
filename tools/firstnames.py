"""What the first-name tools share: reading Vornamen.csv and the name lists beside it, and the
program's lookup of a name (see src/recipients/FirstNames.cpp and NameFold.cpp)."""
import pathlib
import re
import unicodedata

BOM = b"\xef\xbb\xbf"

# Letters that no decomposition splits into a base letter and a mark (NameFold.cpp).
PLAIN_SPELLING = {"ł": "l", "Ł": "l", "ı": "i", "đ": "d", "Đ": "d", "ø": "o", "Ø": "o",
                  "ß": "ss", "ẞ": "ss", "æ": "ae", "Æ": "ae", "œ": "oe", "Œ": "oe",
                  "þ": "th", "Þ": "th"}

# m, w, g; in the supplement also "-": the name is no first name and leaves the table.
LINE = re.compile(r"^([^;#\s][^;]*);([mwg-])$")


def folded(name: str) -> str:
    """The program's FoldedName: lower-case, marks dropped, ł as l, ı as i and the like."""
    out = []
    for c in unicodedata.normalize("NFD", name):
        if unicodedata.category(c).startswith("M"):
            continue
        out.append(PLAIN_SPELLING.get(c, c))
    return "".join(out).lower()


def ascii_upper(name: str) -> str:
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in name)


def read_table(path: pathlib.Path) -> list:
    """Vornamen.csv as (name, letter) pairs in file order, read as the program reads it."""
    data = path.read_bytes()
    text = data[len(BOM):].decode("utf-8") if data.startswith(BOM) else data.decode("cp1252")
    entries = []
    for line in text.splitlines():
        if not line:
            continue
        end = line.find(",")
        if end < 0:
            end = line.find(";")
        entries.append((line[:end] if end >= 0 else "", line[-1]))
    return entries


class Lookup:
    """LookupFirstName over a table; with fold=False the lookup before names were folded
    (a to z compared without case, every other letter as written)."""

    def __init__(self, entries: list, fold: bool = True):
        self.as_written = {}
        self.by_fold = {}
        for name, letter in entries:
            if not name:
                continue
            self.as_written.setdefault(ascii_upper(name), letter)
            if fold and folded(name):
                self.by_fold.setdefault(folded(name), letter)

    def __call__(self, name: str) -> str:
        if not name:
            return ""
        letter = self.as_written.get(ascii_upper(name))
        if letter is None:
            letter = self.by_fold.get(folded(name), "")
        return letter


def read_name_list(path: pathlib.Path) -> list:
    """A list of ours (the supplement, the checked list): "# ..." comments, "[group]" headings,
    "Name;letter" lines (letter m, w, g or -). Returns (group, name, letter, line number) in file order; raises
    ValueError naming the line for anything else."""
    rows = []
    group = ""
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("[") and line.endswith("]"):
            group = line[1:-1]
            continue
        match = LINE.match(line)
        if not match or not match.group(1).isalpha():
            raise ValueError(f"{path.name}:{number}: not a 'Name;letter' line: {raw!r}")
        rows.append((group, unicodedata.normalize("NFC", match.group(1)), match.group(2), number))
    return rows
