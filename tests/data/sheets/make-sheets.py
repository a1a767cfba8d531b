#!/usr/bin/python3
# Writes the spreadsheet fixtures of the import tests with real spreadsheet writers:
# openpyxl (Debian's python3-openpyxl) writes the .xlsx files; LibreOffice (Debian's
# libreoffice-calc-nogui), when it is installed, turns members.xlsx into members.ods and back
# into members-calc.xlsx, so both formats are also read as Calc writes them.
# Run it in this folder: /usr/bin/python3 make-sheets.py
import datetime
import os
import shutil
import subprocess
import time
import zipfile

import openpyxl

HEADINGS = ["Anrede", "Titel", "Vorname", "Nachname", "E-Mail", "Firma", "Mitgliedsnummer", "Eintritt", "Beitrag"]
ROWS = [
    ["Frau", "Dr.", "Jürgen", "Weber", "weber@example.org", "Weber & Söhne", 1042, datetime.date(2019, 3, 1), 12.5],
    ["Herr", None, "Hans", "von Berg", "berg@example.org", None, 7, datetime.date(2021, 11, 30), 30],
    [None, None, "Erika", "Mustermann", "erika@example.org", "Muster; GmbH", 123456789012, None, 0.1],
]


def members():
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Mitglieder"
    sheet.append(HEADINGS)
    for row in ROWS:
        sheet.append(row)
    for cell in sheet["H"][1:]:
        cell.number_format = "DD.MM.YYYY"
    archive = book.create_sheet("Archiv")
    archive.append(["Vorname", "Nachname", "E-Mail"])
    archive.append(["Anna", "Alt", "anna@example.org"])
    book.save("members.xlsx")


def fixed_places():
    # No headings: the cells stand where the standard layout has its fields (first name in
    # the second, the address in the fifth, the title in the twenty-fifth).
    book = openpyxl.Workbook()
    sheet = book.active
    row = [None] * 25
    row[1], row[2], row[4], row[24] = "Maria", "Schmidt", "schmidt@example.org", "Prof."
    sheet.append(row)
    book.save("fixed-places.xlsx")


def formula():
    # openpyxl stores a formula without its result.
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.append(["Vorname", "Nachname", "E-Mail", "Gruß"])
    sheet.append(["Maria", "Schmidt", "schmidt@example.org", "Hallo"])
    sheet.append(["Paul", "Meier", "meier@example.org", '=A3&" "&B3'])
    book.save("formula.xlsx")


def bomb():
    # A workbook whose sheet would unpack to 600 MB of blanks (bzip2 packs them small).
    with zipfile.ZipFile("members.xlsx") as source, \
            zipfile.ZipFile("bomb.xlsx", "w", zipfile.ZIP_DEFLATED) as target:
        for item in source.infolist():
            if item.filename != "xl/worksheets/sheet1.xml":
                target.writestr(item.filename, source.read(item.filename))
        info = zipfile.ZipInfo("xl/worksheets/sheet1.xml")
        info.compress_type = zipfile.ZIP_BZIP2
        with target.open(info, "w", force_zip64=True) as out:
            chunk = b" " * (1 << 20)
            for _ in range(600):
                out.write(chunk)


def calc():
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if not office:
        return
    subprocess.run([office, "--headless", "--convert-to", "ods", "members.xlsx"], check=True)
    subprocess.run([office, "--headless", "--convert-to", "xls", "members.xlsx"], check=True)
    os.makedirs("calc", exist_ok=True)
    subprocess.run([office, "--headless", "--convert-to", "xlsx", "--outdir", "calc", "members.ods"], check=True)
    os.replace("calc/members.xlsx", "members-calc.xlsx")
    os.rmdir("calc")
    protected(office)


def protected(office):
    # members.ods saved by Calc with the password "geheim" (through UNO, Debian's python3-uno).
    try:
        import uno
        from com.sun.star.beans import PropertyValue
    except ImportError:
        return

    def value(name, v):
        p = PropertyValue()
        p.Name, p.Value = name, v
        return p

    server = subprocess.Popen([office, "--headless", "--invisible", "--norestore",
                               "--accept=socket,host=127.0.0.1,port=2002;urp;"])
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for _ in range(60):
        try:
            context = resolver.resolve("uno:socket,host=127.0.0.1,port=2002;urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.5)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(os.path.abspath("members.ods")), "_blank", 0,
                                            (value("Hidden", True),))
    document.storeToURL(uno.systemPathToFileUrl(os.path.abspath("protected.ods")),
                        (value("FilterName", "calc8"), value("Password", "geheim")))
    document.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass
    server.wait(timeout=30)


members()
fixed_places()
formula()
bomb()
calc()
