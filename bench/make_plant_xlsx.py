#!/usr/bin/env python3
"""Writes a plant of N segments as an .xlsx workbook as a spreadsheet saves one (texts in the
shared strings, numbers as numbers), the same plant as bench/plan_scale.sh's CSV.
    make_plant_xlsx.py N FILE.xlsx"""
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def main():
    n, path = int(sys.argv[1]), sys.argv[2]
    strings, index = [], {}

    def shared(text):
        if text not in index:
            index[text] = len(strings)
            strings.append(text)
        return index[text]

    rows = []
    header = ["segment", "cable", "R", "C", "N", "L", "remarks"]
    rows.append("".join(f'<c t="s"><v>{shared(h)}</v></c>' for h in header))
    for i in range(1, n + 1):
        cells = [f'<c t="s"><v>{shared(f"S{i}")}</v></c>',
                 f'<c t="s"><v>{shared("J-Y(St)Y 2x2x0,8")}</v></c>',
                 f"<c><v>{20 + i % 140}</v></c>", f"<c><v>{30 + i % 90}</v></c>",
                 f"<c><v>{1 + i % 250}</v></c>", f"<c><v>{i % 4}.{i % 10}</v></c>",
                 f'<c t="s"><v>{shared(f"Etage {i % 12}")}</v></c>']
        rows.append("".join(cells))
    sheet = "".join(f'<row r="{r + 1}">{cells}</row>' for r, cells in enumerate(rows))
    sst = "".join(f"<si><t>{s}</t></si>" for s in strings)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("_rels/.rels", f'<Relationships xmlns="{PKG}"><Relationship Id="rId1" '
                   f'Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>'
                   '<sheet name="Anlage" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PKG}">'
                   f'<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>'
                   f'<Relationship Id="rId2" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>'
                   "</Relationships>")
        z.writestr("xl/worksheets/sheet1.xml",
                   f'<worksheet xmlns="{MAIN}"><sheetData>{sheet}</sheetData></worksheet>')
        z.writestr("xl/sharedStrings.xml", f'<sst xmlns="{MAIN}">{sst}</sst>')


if __name__ == "__main__":
    main()
