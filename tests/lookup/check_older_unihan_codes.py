# SPDX-License-Identifier: MIT
"""Every four-corner code that the installed Unihan (Debian's unicode-data,
15.0) gives a character of code page 936 is in the committed table,
unchanged, but where the corrections file corrects the row. Exits 77
(skipped) where that Unihan is not installed, or is newer than the table's.

Usage: check_older_unihan_codes.py COMMITTED_TABLE CORRECTIONS"""

import bz2
import os
import re
import sys

SKIP = 77
UNIHAN = "/usr/share/unicode/Unihan_DictionaryLikeData.txt.bz2"


def version_of(text):
    return tuple(int(n) for n in text.split("."))


def read_table(path):
    """The table's Unihan version and its rows, {character: code}."""
    with open(path, "rb") as f:
        lines = f.read().decode("gb18030").split("\r\n")
    version = re.search(r"Unihan (\d+\.\d+\.\d+)", lines[0]).group(1)
    rows = dict(line.split("=", 1) for line in lines[lines.index("[haoma]") + 1:] if line)
    return version, rows


def read_unihan(path):
    """The file's Unicode version and its kFourCornerCode rows, {character:
    code written as in the table}."""
    version, rows = None, {}
    with bz2.open(path, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("# Unicode version:"):
                version = line.split(":", 1)[1].strip()
            if line.startswith("#") or not line.strip():
                continue
            point, field, value = line.rstrip("\n").split("\t")
            if field == "kFourCornerCode":
                rows[chr(int(point[2:], 16))] = value.replace(".", "")
    return version, rows


def in_code_page_936(character):
    try:
        character.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


if not os.path.exists(UNIHAN):
    print(f"skipped: {UNIHAN} is not installed (Debian package unicode-data)")
    sys.exit(SKIP)
table_version, table = read_table(sys.argv[1])
old_version, old = read_unihan(UNIHAN)
if version_of(old_version) > version_of(table_version):
    print(f"skipped: the installed Unihan {old_version} is newer than the table's {table_version}")
    sys.exit(SKIP)
with open(sys.argv[2], encoding="utf-8") as f:
    corrected = {line.split("\t", 1)[0] for line in f if line.strip() and not line.startswith("#")}
checked = {c: code for c, code in old.items() if in_code_page_936(c) and c not in corrected}
wrong = [(c, code, table.get(c)) for c, code in checked.items() if table.get(c) != code]
for c, code, now in wrong[:20]:
    print(f"U+{ord(c):04X} {c}: Unihan {old_version} gives {code}, the table {now or 'nothing'}")
print(f"{len(checked)} codes of Unihan {old_version} checked against the table's Unihan {table_version}: "
      f"{len(wrong)} changed or missing, {len(corrected)} corrected rows left out")
sys.exit(1 if wrong or not checked else 0)
