#!/usr/bin/python3
"""A history CSV read back by the tools people open it with.

LibreOffice Calc imports it with every column as text and writes it out again: every cell must come
back as written. pandas reads it: 318 columns, and every number equal to the one written. Each check
runs when its tool is installed; with neither, the test is skipped (exit code 77).

    csv_roundtrip.py FILE.csv
"""
import csv
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
COLUMNS = 318
TEXT_COLUMNS = {"world", "moniker", "name", "received_utc", "target_description", "carried_description",
                "value_scale", "age_unit"}


def cells(text):
    return list(csv.reader(io.StringIO(text, newline="")))


def check_libreoffice(path, written):
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if soffice is None:
        print("LibreOffice is not installed: its check is skipped")
        return None
    with tempfile.TemporaryDirectory() as work:
        # Import: comma, double quote, UTF-8, from line 1, every column as text (format 2); export:
        # the same separators, every text cell quoted.
        formats = "/".join(f"{column}/2" for column in range(1, COLUMNS + 1))
        source = os.path.join(work, "in.csv")
        shutil.copyfile(path, source)
        out = os.path.join(work, "out")
        os.mkdir(out)
        command = [soffice, f"-env:UserInstallation=file://{work}/profile", "--headless",
                   "--infilter=CSV:44,34,76,1," + formats, "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true",
                   "--outdir", out, source]
        result = subprocess.run(command, capture_output=True, text=True, timeout=180)
        converted = os.path.join(out, "in.csv")
        if result.returncode != 0 or not os.path.exists(converted):
            print("LibreOffice could not convert the file:", result.stdout, result.stderr)
            return False
        with open(converted, encoding="utf-8", newline="") as f:
            read_back = cells(f.read())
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
