#!/usr/bin/env python3
# Makes the small hostile spreadsheets of the suite, each a few hundred bytes that claim far
# more than a plant holds: rows and cells saved once for many, and one text named by many
# cells. The results are checked in beside this script.
#   tests/data/hostile/make_hostile.py
import os
import zipfile

ODS = "application/vnd.oasis.opendocument.spreadsheet"
NS = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
      'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
      'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')


def cell(text, attributes=""):
    return (f'<table:table-cell office:value-type="string"{attributes}>'
            f'<text:p>{text}</text:p></table:table-cell>')


def number(value):
    return f'<table:table-cell office:value-type="float" office:value="{value}"/>'


def ods(name, rows):
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {NS}>'
               f'<office:body><office:spreadsheet><table:table table:name="Anlage">{rows}'
               '</table:table></office:spreadsheet></office:body></office:document-content>')
    with zipfile.ZipFile(name, "w") as z:
        z.writestr("mimetype", ODS, zipfile.ZIP_STORED)
        z.writestr("content.xml", content, zipfile.ZIP_DEFLATED)


def xlsx(name, sheet_data, shared):
    parts = {
        "[Content_Types].xml": '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                               'content-types"/>',
        "_rels/.rels": '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/'
                       'relationships"><Relationship Id="r1" Type="http://x/officeDocument" '
                       'Target="xl/workbook.xml"/></Relationships>',
        "xl/workbook.xml": '<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/'
                           '2006/relationships"><sheets><sheet name="Anlage" r:id="s1"/>'
                           '</sheets></workbook>',
        "xl/_rels/workbook.xml.rels":
            '<Relationships><Relationship Id="s1" Type="http://x/worksheet" '
            'Target="worksheets/sheet1.xml"/><Relationship Id="s2" Type="http://x/sharedStrings" '
            'Target="sharedStrings.xml"/></Relationships>',
        "xl/worksheets/sheet1.xml": f'<worksheet><sheetData>{sheet_data}</sheetData></worksheet>',
        "xl/sharedStrings.xml": f'<sst>{shared}</sst>',
    }
    with zipfile.ZipFile(name, "w", zipfile.ZIP_DEFLATED) as z:
        for part, text in parts.items():
            z.writestr(part, text)


header = "".join(cell(c) for c in ["segment", "R", "C", "N", "L"])
spaces = '<text:s text:c="1000000"/>'

os.chdir(os.path.dirname(os.path.abspath(__file__)))
# One failing segment of a 1 MB name, saved once for 1,048,575 rows.
ods("repeated-rows.ods",
    f"<table:table-row>{header}</table:table-row>"
    f'<table:table-row table:number-rows-repeated="1048575">{cell("S" + spaces)}'
    f"{number(75)}{number(50)}{number(250)}{number(9)}</table:table-row>")
# A row of 16,384 cells of 60 characters, saved once for 1,048,575 rows.
ods("repeated-cells.ods",
    f"<table:table-row>{header}</table:table-row>"
    f'<table:table-row table:number-rows-repeated="1048575">'
    f'{cell("x" * 60, chr(32) + "table:number-columns-repeated=" + chr(34) + "16384" + chr(34))}'
    "</table:table-row>")
# A shared string of 1 MB, named by a thousand rows.
rows = '<row><c t="s"><v>0</v></c></row>' * 1000
xlsx("shared-text.xlsx",
     '<row r="1">' + "".join(f'<c t="inlineStr"><is><t>{c}</t></is></c>'
                             for c in ["segment", "R", "C", "N", "L"]) + "</row>" + rows,
     "<si><t>" + "x" * 1000000 + "</t></si>")
