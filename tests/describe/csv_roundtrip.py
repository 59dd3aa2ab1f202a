#!/usr/bin/python3
"""Event-log CSV files read back by the tools people open them with.

LibreOffice Calc imports each file with every column as text and writes it out again: every cell of
every row must come back as written. pandas reads the event table (from the header on the third row
to the blank row or the end) and, in a Creatures 1 or 2 log, the drive table after the blank row:
the cells as written, the drive levels as numbers. Each check runs when its tool is installed; with
neither, the test is skipped (exit code 77).

    csv_roundtrip.py FILE.csv...
"""
import csv
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from calc_readback import cells, libreoffice_read_back  # noqa: E402

SKIPPED = 77
MOST_COLUMNS = 32


def check_libreoffice(path, written):
    read_back = libreoffice_read_back(path, MOST_COLUMNS)
    if read_back is None or read_back is False:
        return read_back
    if len(read_back) != len(written):
        print(f"{path}: LibreOffice read {len(read_back)} rows, {len(written)} were written")
        return False
    ok = True
    for line, (mine, theirs) in enumerate(zip(written, read_back), start=1):
        # A sheet has no row lengths of its own: short rows come back padded with empty cells.
        while len(theirs) > len(mine) and theirs[-1] == "":
            theirs.pop()
        if theirs != mine:
            print(f"{path} line {line}: wrote {mine!r}, LibreOffice read {theirs!r}")
            ok = False
    if ok:
        print(f"{path}: LibreOffice read all {len(written)} rows back cell for cell")
    return ok


def check_pandas(path, written):
    try:
        import pandas
    except ImportError:
        print("pandas is not installed: its check is skipped")
        return None
    blank = written.index([]) if [] in written else len(written)
    events = pandas.read_csv(path, skiprows=2, nrows=blank - 3, dtype=str, keep_default_na=False)
    ok = True
    if list(events.columns) != written[2] or events.values.tolist() != written[3:blank]:
        print(f"{path}: pandas read another event table: {events.shape}")
        ok = False
    if blank < len(written):
        drives = pandas.read_csv(path, skiprows=blank + 1)
        expected = [[int(cell) for cell in row] for row in written[blank + 2:]]
        if list(drives.columns) != written[blank + 1] or drives.values.tolist() != expected:
            print(f"{path}: pandas read another drive table: {drives.values.tolist()!r}")
            ok = False
    if ok:
        print(f"{path}: pandas read {events.shape[0]} events of {events.shape[1]} columns as written")
    return ok


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    results = []
    for path in sys.argv[1:]:
        with open(path, encoding="utf-8", newline="") as f:
            written = cells(f.read())
        results += [check_libreoffice(path, written), check_pandas(path, written)]
    if all(result is None for result in results):
        return SKIPPED
    return 0 if all(result is not False for result in results) else 1


if __name__ == "__main__":
    sys.exit(main())
