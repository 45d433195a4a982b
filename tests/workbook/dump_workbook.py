#!/usr/bin/python3
"""Prints what a spreadsheet reads in a workbook, one fact a line, for the tests.

Usage: dump_workbook.py PATH [SHEET]: the sheet numbered SHEET, from 0 (the
first, unless given), and the series of every chart in the workbook.

Texts are printed as the hex of their UTF-8 after the format's _xHHHH_
escapes are undone, as a spreadsheet undoes them; numbers as Python's repr.
"""
import re
import sys
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl

ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")
# The deflate option that a zip member's flag bits 1 and 2 record.
DEFLATE_OPTIONS = ["normal", "maximum", "fast", "superfast"]


def hex_text(text):
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text).encode("utf-8").hex()


CHART = "{http://schemas.openxmlformats.org/drawingml/2006/chart}"


def formula(element, tag):
    found = element.find(CHART + tag)
    if found is None:
        return "-"
    ref = found.find(".//" + CHART + "f")
    return "-" if ref is None else ref.text


def main(path, number):
    book = openpyxl.load_workbook(path)
    print("sheets", len(book.worksheets))
    sheet = book.worksheets[number]
    print("sheet", hex_text(sheet.title))
    print("freeze", sheet.freeze_panes)
    print("filter", sheet.auto_filter.ref)
    m = sheet.page_margins
    print("margins", m.left, m.right, m.top, m.bottom, m.header, m.footer)
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            bold = 1 if cell.font is not None and cell.font.b else 0
            if cell.data_type == "n":
                print("cell", cell.row, cell.column, "n", bold, repr(cell.value))
            elif cell.data_type == "s":
                print("cell", cell.row, cell.column, "s", bold, hex_text(cell.value))
            else:
                print("cell", cell.row, cell.column, cell.data_type, bold, "-")
    for letter, dimension in sorted(sheet.column_dimensions.items()):
        print("width", letter, dimension.width)
    with zipfile.ZipFile(path) as archive:
        for name in sorted(archive.namelist()):
            if not re.fullmatch(r"xl/charts/chart\d+\.xml", name):
                continue
            root = ElementTree.fromstring(archive.read(name))
            kinds = [kind.tag[len(CHART):] for kind in root.iter() if kind.tag.endswith("Chart")]
            print("chart", name, kinds[0] if kinds else "-")
            for series in root.iter(CHART + "ser"):
                print("series", name, formula(series, "tx"), formula(series, "cat"),
                      formula(series, "val"))
        for member in archive.infolist():
            if member.compress_type == zipfile.ZIP_DEFLATED:
                print("deflate", member.filename, DEFLATE_OPTIONS[(member.flag_bits >> 1) & 3])


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
