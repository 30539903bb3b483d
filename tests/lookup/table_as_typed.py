#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The rows of a code table as a user types them: each key decoded from its
bytes with Python's "gb18030" codec (which reads code page 936's rows as its
"gbk" codec, the one the table maker writes them with, and the rows beyond
them as the table maker writes those), and written as UTF-8, one "character=code" line a row, for the
lookup's test to type through the program's own conversions.

Usage: table_as_typed.py MB.ini OUTPUT
"""
import sys


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    with open(argv[1], "rb") as f:
        lines = f.read().split(b"\r\n")
    rows = []
    in_section = False
    for line in lines:
        if line == b"[haoma]":
            in_section = True
        elif in_section and b"=" in line:
            key, code = line.split(b"=", 1)
            rows.append(key.decode("gb18030") + "=" + code.decode("ascii") + "\n")
    with open(argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.writelines(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
