"""What the CSV read-back checks share: a file's cells, and the same file as LibreOffice Calc reads it
with every column imported as text and writes it out again."""
import csv
import io
import os
import shutil
import subprocess
import tempfile


def cells(text):
    return list(csv.reader(io.StringIO(text, newline="")))


def libreoffice_read_back(path, columns):
    """The rows LibreOffice gives back; None when it is not installed, False when it failed."""
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    if soffice is None:
        print("LibreOffice is not installed: its check is skipped")
        return None
    with tempfile.TemporaryDirectory() as work:
        # Import: comma, double quote, UTF-8, from line 1, every column as text (format 2); export:
        # the same separators, every text cell quoted.
        formats = "/".join(f"{column}/2" for column in range(1, columns + 1))
        source = os.path.join(work, "in.csv")
        shutil.copyfile(path, source)
        out = os.path.join(work, "out")
        os.mkdir(out)
        command = [soffice, f"-env:UserInstallation=file://{work}/profile", "--headless",
                   "--infilter=CSV:44,34,76,1," + formats, "--convert-to",
                   "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "--outdir", out, source]
        result = subprocess.run(command, capture_output=True, text=True, timeout=180)
        converted = os.path.join(out, "in.csv")
        if result.returncode != 0 or not os.path.exists(converted):
            print("LibreOffice could not convert the file:", result.stdout, result.stderr)
            return False
        with open(converted, encoding="utf-8", newline="") as f:
            return cells(f.read())
