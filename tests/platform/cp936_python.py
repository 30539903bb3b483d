#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Code page 936 as Python's "gbk" codec maps it, for the conversions' test
to compare with: every byte and every lead and trail byte pair it decodes,
and every character of the basic multilingual plane it encodes, one a line:
  D BYTES CODEPOINT     (hexadecimal)
  E CODEPOINT BYTES
Usage: cp936_python.py OUTPUT
"""
import sys


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    codes = [bytes([b]) for b in range(0x100)]
    codes += [bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in range(0x40, 0xFF) if trail != 0x7F]
    lines = []
    for code in codes:
        try:
            text = code.decode("gbk")
        except UnicodeDecodeError:
            continue
        lines.append("D %s %04X\n" % (code.hex().upper(), ord(text)))
    for point in range(1, 0x10000):
        if 0xD800 <= point <= 0xDFFF:
            continue
        try:
            lines.append("E %04X %s\n" % (point, chr(point).encode("gbk").hex().upper()))
        except UnicodeEncodeError:
            pass
    with open(argv[1], "w", encoding="ascii", newline="\n") as f:
        f.writelines(lines)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
