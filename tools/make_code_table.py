#!/usr/bin/env python3
"""Makes the shipped code table, data/MB.ini, from Unicode's Unihan database.

Reads the kFourCornerCode field of Unihan_DictionaryLikeData.txt (plain or
.bz2; Debian's unicode-data package has it as
/usr/share/unicode/Unihan_DictionaryLikeData.txt.bz2) and writes the table.

The table's format, line by line (code page 936 / GBK bytes, every line ended
by CR LF):
  1. "; " and a note naming the source: Unihan's version, the field and the
     licence.
  2. "[haoma]", the section that the lookup reads.
  3. and on: one line a character, in code point order: the character, "=",
     and its code. The code is written as people write it in plain text: the
     four corner digits followed directly by the fifth (supplementary) digit
     where Unihan gives one ("4744.7" becomes "47447"), four digits alone where
     it gives none ("2040"); a character with several codes has them in
     Unihan's order, separated by one space ("27290 27292").

Usage: make_code_table.py [UNIHAN_FILE [OUTPUT]]
"""

import bz2
import re
import sys

DEFAULT_SOURCE = "/usr/share/unicode/Unihan_DictionaryLikeData.txt.bz2"
FIELD = "kFourCornerCode"
CODE = re.compile(r"^(\d{4})(?:\.(\d))?$")


def open_text(path):
    if path.endswith(".bz2"):
        return bz2.open(path, "rt", encoding="utf-8")
    return open(path, encoding="utf-8")


def plain_code(unihan_value):
    codes = []
    for one in unihan_value.split(" "):
        match = CODE.match(one)
        if not match:
            raise ValueError(f"unexpected {FIELD} value {unihan_value!r}")
        codes.append(match.group(1) + (match.group(2) or ""))
    return " ".join(codes)


def read_codes(path):
    version = None
    rows = []
    with open_text(path) as source:
        for line in source:
            if line.startswith("# Unicode version:"):
                version = line.split(":", 1)[1].strip()
            if line.startswith("#") or not line.strip():
                continue
            point, field, value = line.rstrip("\n").split("\t")
            if field == FIELD:
                rows.append((int(point[2:], 16), plain_code(value)))
    rows.sort()
    return version, rows


def make_table(version, rows):
    lines = [
        f"; Four-corner codes from the Unicode Character Database, Unihan {version}, "
        f"field {FIELD}; Unicode License v3",
        "[haoma]",
    ]
    lines += [f"{chr(point)}={code}" for point, code in rows]
    return "".join(line + "\r\n" for line in lines).encode("gbk")


def main(argv):
    source = argv[1] if len(argv) > 1 else DEFAULT_SOURCE
    output = argv[2] if len(argv) > 2 else "data/MB.ini"
    version, rows = read_codes(source)
    table = make_table(version, rows)
    with open(output, "wb") as out:
        out.write(table)
    print(f"{output}: {len(rows)} characters from Unihan {version}")


if __name__ == "__main__":
    main(sys.argv)
