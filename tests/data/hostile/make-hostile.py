#!/usr/bin/python3
# Writes the hostile inputs the readers are tested and measured against, each named for the
# fault it shows. The small ones are kept in this folder (run it here without arguments to
# write them anew); `--large DIR` writes the big ones, which are made when needed rather than
# kept: bench/hostile-inputs.sh measures them all, a test writes the few it needs by name.
#   /usr/bin/python3 make-hostile.py [--large DIR [NAME...]]
import os
import sys
import zipfile

OFFICE = 'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" ' \
         'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" ' \
         'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"'
MANIFEST = '<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest ' \
           'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">' \
           '<manifest:file-entry manifest:full-path="/" manifest:media-type=' \
           '"application/vnd.oasis.opendocument.spreadsheet"/><manifest:file-entry ' \
           'manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>'


def ods(path, rows_xml, doctype=""):
    content = '<?xml version="1.0" encoding="UTF-8"?>\n' + doctype + '<office:document-content %s office:version="1.2">' \
              '<office:body><office:spreadsheet><table:table table:name="Tabelle1">%s</table:table>' \
              '</office:spreadsheet></office:body></office:document-content>' % (OFFICE, rows_xml)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("META-INF/manifest.xml", MANIFEST)
        z.writestr("content.xml", content)


def cell(text):
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % text


def row(*texts):
    return '<table:table-row>%s</table:table-row>' % "".join(cell(t) for t in texts)


HEADINGS = row("Vorname", "Nachname", "E-Mail")
SHEET_NS = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'


def xlsx(path, sheet_rows, shared=None, styles=None, write_rows=None):
    """sheet_rows: the XML inside <sheetData>, or write_rows(out) writing it piece by piece."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                   'package/2006/content-types"/>')
        z.writestr("xl/workbook.xml", '<?xml version="1.0"?><workbook %s xmlns:r="http://schemas.openxmlformats.'
                   'org/officeDocument/2006/relationships"><sheets><sheet name="Blatt1" sheetId="1" r:id="rId1"/>'
                   '</sheets></workbook>' % SHEET_NS)
        z.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
                   'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.'
                   'openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
                   '</Relationships>')
        if shared is not None:
            with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as out:
                out.write(('<?xml version="1.0"?><sst %s>' % SHEET_NS).encode())
                for s in shared:
                    out.write(b"<si><t>")
                    if isinstance(s, tuple):  # (piece, times)
                        for _ in range(s[1]):
                            out.write(s[0].encode())
                    else:
                        out.write(s.encode())
                    out.write(b"</t></si>")
                out.write(b"</sst>")
        if styles is not None:
            z.writestr("xl/styles.xml", '<?xml version="1.0"?><styleSheet %s>%s</styleSheet>' % (SHEET_NS, styles))
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(('<?xml version="1.0"?><worksheet %s><sheetData>' % SHEET_NS).encode())
            if write_rows:
                write_rows(out)
            else:
                out.write(sheet_rows.encode())
            out.write(b"</sheetData></worksheet>")


def inline(ref, text):
    return '<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, text)


def xrow(number, *cells):
    return '<row r="%d">%s</row>' % (number, "".join(cells))


XHEADINGS = xrow(1, inline("A1", "Vorname"), inline("B1", "Nachname"), inline("C1", "E-Mail"))


def small(folder):
    os.chdir(folder)
    # Eight runs of two thousand million blanks in one cell (some 800 bytes).
    ods("ods-space-count-bomb.ods", HEADINGS + '<table:table-row>' + cell("Anna") + cell("Alt") +
        '<table:table-cell office:value-type="string"><text:p>a' + '<text:s text:c="2000000000"/>' * 8 +
        '</text:p></table:table-cell></table:table-row>')
    # A million rows of sixteen thousand cells, each holding text.
    ods("ods-repeated-rows-and-columns-bomb.ods", HEADINGS +
        '<table:table-row table:number-rows-repeated="1048576"><table:table-cell office:value-type="string" '
        'table:number-columns-repeated="16384"><text:p>x</text:p></table:table-cell></table:table-row>')
    # What Calc writes at the end of every sheet: empty rows and cells repeated to the sheet's
    # edge. They hold nothing and must cost nothing.
    ods("ods-trailing-empty-repeats.ods", HEADINGS + row("Anna", "Alt", "anna@example.org") +
        '<table:table-row><table:table-cell table:number-columns-repeated="16381"/></table:table-row>'
        '<table:table-row table:number-rows-repeated="1048574"><table:table-cell '
        'table:number-columns-repeated="16384"/></table:table-row>')
    # Entities that expand to ten thousand million characters, in a cell and in an attribute.
    laughs = '<!DOCTYPE d [<!ENTITY a "aaaaaaaaaa">' + "".join(
        '<!ENTITY %s "%s">' % (chr(98 + i), ("&%s;" % chr(97 + i)) * 10) for i in range(9)) + "]>"
    ods("ods-entity-expansion-in-cell.ods", HEADINGS + row("Anna", "&j;", "anna@example.org"), laughs)
    ods("ods-entity-expansion-in-attribute.ods",
        HEADINGS + '<table:table-row><table:table-cell office:value-type="string" table:formula="&j;">'
        '<text:p>x</text:p></table:table-cell></table:table-row>', laughs)
    # A sheet with its headings and nothing else.
    ods("ods-headings-only.ods", HEADINGS)
    xlsx("xlsx-headings-only.xlsx", XHEADINGS)
    # One shared string of a hundred thousand characters, used by two thousand cells.
    xlsx("xlsx-shared-string-reused.xlsx",
         XHEADINGS + "".join(xrow(r, inline("A%d" % r, "Anna"), inline("B%d" % r, "Alt"),
                                  '<c r="C%d" t="s"><v>0</v></c>' % r) for r in range(2, 2002)),
         shared=[("x" * 1000, 100)])
    # Date cells far out of any calendar: a million million days, 1e300 either way, infinity
    # and not-a-number.
    styles = '<numFmts count="1"><numFmt numFmtId="164" formatCode="DD.MM.YYYY"/></numFmts>' \
             '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="164"/></cellXfs>'
    rows = [xrow(1, inline("A1", "Vorname"), inline("B1", "Nachname"), inline("C1", "E-Mail"),
                 inline("D1", "Eintritt"))]
    for r, value in enumerate(["43831", "1e12", "-1e12", "1e300", "-1e300", "inf", "-inf", "nan",
                               "2958465.99999999"], start=2):
        rows.append(xrow(r, inline("A%d" % r, "Anna"), inline("B%d" % r, "Alt" + "abcdefghijk"[r]),
                         inline("C%d" % r, "a%d@example.org" % r), '<c r="D%d" s="1"><v>%s</v></c>' % (r, value)))
    xlsx("xlsx-dates-out-of-range.xlsx", "".join(rows), styles=styles)
    # vCards as Windows' and macOS' address books may save them.
    card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Größe;Jürgen;;Herr;\r\nFN:Jürgen Größe\r\n" \
           "EMAIL;TYPE=INTERNET:juergen@example.de\r\nEND:VCARD\r\n"
    with open("vcard-utf16le-bom.vcf", "wb") as f:
        f.write(b"\xff\xfe" + card.encode("utf-16-le"))
    with open("vcard-utf16be-bom.vcf", "wb") as f:
        f.write(b"\xfe\xff" + card.encode("utf-16-be"))
    with open("vcard-utf16le-no-bom.vcf", "wb") as f:
        f.write(card.encode("utf-16-le"))


def large(folder, names):
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)

    def wanted(name):
        return not names or name in names

    def text(name, content):
        if wanted(name):
            with open(name, "w") as f:
                f.write(content)

    # A cell at column ZZZ in each of 200,000 rows.
    def far_rows(out):
        out.write(XHEADINGS.encode())
        for r in range(2, 200002):
            out.write(xrow(r, inline("A%d" % r, "Anna"), inline("B%d" % r, "Alt"),
                           inline("C%d" % r, "a%d@example.org" % r), inline("ZZZ%d" % r, "fern")).encode())
    if wanted("xlsx-far-column-in-200000-rows.xlsx"):
        xlsx("xlsx-far-column-in-200000-rows.xlsx", None, write_rows=far_rows)

    # One cell of 400 million characters (fits the unpacking budget).
    def huge_cell(out):
        out.write(XHEADINGS.encode())
        out.write(b'<row r="2"><c r="A2" t="inlineStr"><is><t>Anna</t></is></c><c r="B2" t="inlineStr"><is><t>')
        chunk = b"x" * (1 << 20)
        for _ in range(400):
            out.write(chunk)
        out.write(b'</t></is></c><c r="C2" t="inlineStr"><is><t>anna@example.org</t></is></c></row>')
    if wanted("xlsx-single-huge-cell.xlsx"):
        xlsx("xlsx-single-huge-cell.xlsx", None, write_rows=huge_cell)
    # The same in an .ods cell.
    if wanted("ods-single-huge-cell.ods"):
        ods("ods-single-huge-cell.ods", HEADINGS + row("Anna", "x" * (400 * 1024 * 1024), "anna@example.org"))
    # Shared strings: 200 strings of a hundred thousand characters each, every one used by 20
    # cells; and one string far longer than a cell.
    if wanted("xlsx-shared-strings-many-reused.xlsx"):
        xlsx("xlsx-shared-strings-many-reused.xlsx",
             XHEADINGS + "".join(xrow(r, inline("A%d" % r, "Anna"), inline("B%d" % r, "Alt"),
                                      '<c r="C%d" t="s"><v>%d</v></c>' % (r, r % 200)) for r in range(2, 4002)),
             shared=[("y%03d" % i * 250, 100) for i in range(200)])
    if wanted("xlsx-shared-string-huge.xlsx"):
        xlsx("xlsx-shared-string-huge.xlsx", XHEADINGS + xrow(2, inline("A2", "Anna"), inline("B2", "Alt"),
                                                              '<c r="C2" t="s"><v>0</v></c>'),
             shared=[("z" * 1024, 400 * 1024)])

    mb = 1024 * 1024
    text("html-unclosed-attribute-1mb.html", '<a href="' * (mb // 9))
    text("html-unclosed-attribute-80kb.html", '<a href="' * (80 * 1024 // 9))
    text("html-unclosed-tag-80kb.html", '<a b ' * (80 * 1024 // 5))
    text("html-unmatched-closing-tags.html", "<b>" * 200000 + "</x>" * 200000)
    para = "Liebe Mitglieder, wir laden **herzlich** zum Sommerfest am *Samstag* ein. " * 8 + "\n\n"
    if wanted("markdown-emphasis-run-50mb.md"):
        text("markdown-emphasis-run-50mb.md", "*a*a" * (50 * mb // 4))
    if wanted("markdown-ordinary-50mb.md"):
        text("markdown-ordinary-50mb.md", para * (50 * mb // len(para)))
    text("markdown-ordinary-1mb.md", para * (mb // len(para)))


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "--large":
        large(os.path.abspath(sys.argv[2]), sys.argv[3:])
    else:
        small(os.path.dirname(os.path.abspath(__file__)))
