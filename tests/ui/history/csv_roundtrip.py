#!/usr/bin/python3
"""A history CSV read back by the tools people open it with.

LibreOffice Calc imports it with every column as text and writes it out again: every cell must come
back as written. pandas reads it: 318 columns, and every number equal to the one written. Each check
runs when its tool is installed; with neither, the test is skipped (exit code 77).

    csv_roundtrip.py FILE.csv
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "common"))
from calc_readback import cells, libreoffice_read_back  # noqa: E402

SKIPPED = 77
COLUMNS = 318
TEXT_COLUMNS = {"world", "moniker", "name", "received_utc", "target_description", "carried_description",
                "value_scale", "age_unit"}


def check_libreoffice(path, written):
    read_back = libreoffice_read_back(path, COLUMNS)
    if read_back is None or read_back is False:
        return read_back
    ok = True
    if len(read_back) != len(written):
        print(f"LibreOffice read {len(read_back)} lines, {len(written)} were written")
        return False
    for line, (mine, theirs) in enumerate(zip(written, read_back), start=1):
        if len(theirs) != len(mine):
            print(f"line {line}: LibreOffice read {len(theirs)} cells, {len(mine)} were written")
            ok = False
            continue
        for column, (a, b) in enumerate(zip(mine, theirs)):
            if a != b:
                print(f"line {line}, column {written[0][column]}: wrote {a!r}, LibreOffice read {b!r}")
                ok = False
    if ok:
        print(f"LibreOffice read all {len(written)} lines back cell for cell")
    return ok


def check_pandas(path, written):
    try:
        import pandas
    except ImportError:
        print("pandas is not installed: its check is skipped")
        return None
    ok = True
    # round_trip: the parser that reads 17 significant digits back to the very same double.
    # Text columns are read as written (a creature named "NA" stays "NA"); in number columns an empty
    # field and a level that is not a number ("nan", "-nan" as printf writes them) are missing.
    numbers = [column for column in written[0] if column not in TEXT_COLUMNS]
    frame = pandas.read_csv(path, float_precision="round_trip", keep_default_na=False,
                            na_values={column: ["", "nan", "-nan"] for column in numbers},
                            dtype={column: str for column in TEXT_COLUMNS})
    if frame.shape != (len(written) - 1, COLUMNS):
        print(f"pandas read a table of {frame.shape}, expected {(len(written) - 1, COLUMNS)}")
        return False
    if list(frame.columns) != written[0]:
        print("pandas read other column names")
        ok = False
    for row, line in enumerate(written[1:]):
        for column, text in enumerate(line):
            name = written[0][column]
            if name in TEXT_COLUMNS:
                if frame.iat[row, column] != text and not (text == "" and pandas.isna(frame.iat[row, column])):
                    print(f"line {row + 2}, column {name}: wrote {text!r}, pandas read {frame.iat[row, column]!r}")
                    ok = False
                continue
            if text == "":
                if not pandas.isna(frame.iat[row, column]):
                    print(f"line {row + 2}, column {name}: wrote nothing, pandas read {frame.iat[row, column]!r}")
                    ok = False
                continue
            value = frame.iat[row, column]
            expected = float(text)
            if isinstance(value, str) or not (value == expected or (math.isnan(expected) and math.isnan(value))):
                print(f"line {row + 2}, column {name}: wrote {text}, pandas read {value!r}")
                ok = False
    if ok:
        print(f"pandas read {frame.shape[0]} rows of {frame.shape[1]} columns, every number as written")
    return ok


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    with open(sys.argv[1], encoding="utf-8", newline="") as f:
        written = cells(f.read())
    results = [check_libreoffice(sys.argv[1], written), check_pandas(sys.argv[1], written)]
    if all(result is None for result in results):
        return SKIPPED
    return 0 if all(result is not False for result in results) else 1


if __name__ == "__main__":
    sys.exit(main())
