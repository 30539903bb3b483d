"""Rebuilds the code table from the installed Unihan data and compares it,
byte for byte, with the committed one. Exits 77 (skipped) without the data."""

import os
import subprocess
import sys
import tempfile

UNIHAN = "/usr/share/unicode/Unihan_DictionaryLikeData.txt.bz2"

generator, committed = sys.argv[1], sys.argv[2]
if not os.path.exists(UNIHAN):
    print(f"skipped: {UNIHAN} is not installed (Debian package unicode-data)")
    sys.exit(77)
with tempfile.TemporaryDirectory() as folder:
    rebuilt = os.path.join(folder, "MB.ini")
    subprocess.run([sys.executable, generator, UNIHAN, rebuilt], check=True)
    with open(rebuilt, "rb") as a, open(committed, "rb") as b:
        same = a.read() == b.read()
print("the committed table matches the generator" if same else "the committed table differs from the generator's output")
sys.exit(0 if same else 1)
