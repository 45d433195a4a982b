#!/usr/bin/python3
"""Prints what a spreadsheet reads in a workbook, one fact a line, for the tests.

Usage: dump_workbook.py PATH [SHEET]: the sheet numbered SHEET, from 0 (the
first, unless given), and the series of every chart in the workbook.
       dump_workbook.py --serve: the same for workbook after workbook, as
asked on stdin, so that a test process that reads many starts Python and
openpyxl once. Each request is a line "SHEET LENGTH" followed by the
path's LENGTH bytes; each answer is the dump followed by the line "end 0",
or "end 1" where the dump failed (its traceback on stderr).

Texts are printed as the hex of their UTF-8 after the format's _xHHHH_
escapes are undone, as a spreadsheet undoes them; numbers as Python's repr,
then the text the sheet's XML holds for them, then Python's shortest
spelling of that text's value in the sheet's way ("100", "1E-05"): what a
spreadsheet shows and computes with is the text, which openpyxl's value
hides.
"""
import os
import re
import sys
import traceback
import zipfile
import xml.etree.ElementTree as ElementTree

import openpyxl
from openpyxl.utils.cell import coordinate_to_tuple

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


def stored_numbers(archive, number):
    """The text of each number cell of sheet number, by (row, column)."""
    relations = {"r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                 "s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
                 "p": "http://schemas.openxmlformats.org/package/2006/relationships"}
    book = ElementTree.fromstring(archive.read("xl/workbook.xml"))
    sheet = book.findall("s:sheets/s:sheet", relations)[number]
    target_id = sheet.get("{%s}id" % relations["r"])
    targets = ElementTree.fromstring(archive.read("xl/_rels/workbook.xml.rels"))
    target = next(r.get("Target") for r in targets.findall("p:Relationship", relations)
                  if r.get("Id") == target_id)
    root = ElementTree.fromstring(archive.read("xl/" + target.lstrip("/").removeprefix("xl/")))
    stored = {}
    for cell in root.iter("{%s}c" % relations["s"]):
        value = cell.find("s:v", relations)
        if cell.get("t", "n") == "n" and value is not None:
            stored[coordinate_to_tuple(cell.get("r"))] = value.text
    return stored


def shortest(text):
    """Python's shortest repr of text's value, spelt as the sheet spells numbers."""
    spelt = repr(float(text))
    return (spelt[:-2] if spelt.endswith(".0") else spelt).replace("e", "E")


def main(path, number):
    book = openpyxl.load_workbook(path)
    with zipfile.ZipFile(path) as archive:
        stored = stored_numbers(archive, number)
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
                text = stored[(cell.row, cell.column)]
                print("cell", cell.row, cell.column, "n", bold, repr(cell.value), text,
                      shortest(text))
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


def serve():
    requests = sys.stdin.buffer
    while header := requests.readline():
        number, length = (int(word) for word in header.split())
        # As the command line's PATH is decoded: by the file system's encoding.
        path = os.fsdecode(requests.read(length))
        status = 0
        try:
            main(path, number)
        except Exception:
            traceback.print_exc()
            status = 1
        print("end", status, flush=True)


if __name__ == "__main__":
    if sys.argv[1:] == ["--serve"]:
        serve()
    else:
        main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
