#!/usr/bin/python3
"""Checks that each workbook after the first is whole and holds the first's parts.

Every member is read, so that zipfile checks its CRC; only the document's
creation time (docProps/core.xml) may differ. Prints "same" when all are.
"""
import sys
import zipfile


def parts(path):
    with zipfile.ZipFile(path) as archive:
        return {name: archive.read(name) for name in archive.namelist()}


def main(first, others):
    expected = parts(first)
    for path in others:
        found = parts(path)
        if sorted(found) != sorted(expected):
            sys.exit(f"{path}: parts {sorted(found)}")
        for name, data in expected.items():
            if name != "docProps/core.xml" and found[name] != data:
                sys.exit(f"{path}: {name} differs")
    print("same")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
