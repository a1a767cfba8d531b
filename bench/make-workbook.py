#!/usr/bin/python3
# Writes an Excel workbook of ROWS recipients in ten columns (headings in the first row) with
# openpyxl (Debian's python3-openpyxl), for the workbook import benchmarks.
#   /usr/bin/python3 bench/make-workbook.py FILE.xlsx [ROWS]
import datetime
import sys

import openpyxl

FIRST = ["Hans", "Sabine", "Jürgen", "Maria", "Peter", "Andrea", "Uwe", "Heike", "Thomas", "Claudia", "Michael", "Petra"]
LAST = ["Meier", "Schulz", "Müller", "Schmidt", "Weber", "Becker", "Wagner", "Hoffmann", "von Berg", "Klein", "Wolf",
        "Neumann"]

path = sys.argv[1]
rows = int(sys.argv[2]) if len(sys.argv) > 2 else 64000
book = openpyxl.Workbook(write_only=True)
sheet = book.create_sheet("Mitglieder")
sheet.append(["Anrede", "Titel", "Vorname", "Nachname", "E-Mail", "Firma", "Mitgliedsnummer", "Eintritt", "Ort",
              "Beitrag"])
start = datetime.date(2000, 1, 1)
for i in range(rows):
    first, last = FIRST[i % 12], LAST[(i // 12) % 12]
    sheet.append(["Frau" if i % 2 else "Herr", "Dr." if i % 7 == 0 else None, first, last, f"user{i}@example.org",
                  f"Firma {i % 500}", 100000 + i, start + datetime.timedelta(days=i % 9000), f"Ort {i % 300}",
                  12.5 + i % 40])
book.save(path)
