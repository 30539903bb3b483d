#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws characters large, in the face the window draws Chinese in (Noto Sans
CJK SC, the mainland printed forms), each with its code from the code table at
its corners, as one PNG: a way to look at a code before deciding it.

Each character gets a square cell: the glyph in the middle, a thin frame where
its em box is, and the code's digits outside the box's corners: the upper left
and upper right digits above, the lower left and lower right below, the fifth
digit small above the lower right one. Several codes in the table: the first
is drawn at the corners, and the whole value is written under the cell, with
the character's code point. A character the table lacks shows "-" at its
corners.

Usage: draw_code.py [--table MB.ini] [--columns N] [--size PX] OUTPUT.png TEXT...
The characters of every TEXT are drawn in order; the face is found with
fontconfig's fc-match (Debian package fonts-noto-cjk). Needs Pillow (Debian
package python3-pil).
"""

import argparse
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_TABLE = os.path.normpath(os.path.join(HERE, "..", "data", "MB.ini"))
FACE = "Noto Sans CJK SC"


def face_file():
    """(file, index) of the face fontconfig gives for FACE; it must be FACE."""
    found = subprocess.run(["fc-match", "-f", "%{file}\n%{index}\n%{family}", FACE],
                           capture_output=True, text=True, check=True).stdout.split("\n")
    if FACE not in found[2].split(","):
        sys.exit(f"fontconfig has no {FACE} (it gave {found[2]}): install fonts-noto-cjk")
    return found[0], int(found[1])


def table_codes(path):
    """{character: value} of the table's section "haoma" (GB 18030 or UTF-8)."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("gb18030")
    codes, section = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            section = line.strip("[] ")
        elif section == "haoma" and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            codes.setdefault(key, value)
    return codes


def draw(characters, codes, columns, size, output):
    file, index = face_file()
    glyph_font = ImageFont.truetype(file, size, index=index)
    digit_font = ImageFont.truetype(file, size // 5, index=index)
    small_font = ImageFont.truetype(file, size // 8, index=index)
    margin = size // 4
    cell_w, cell_h = size + 2 * margin, size + 2 * margin + size // 6
    rows = (len(characters) + columns - 1) // columns
    image = Image.new("RGB", (cell_w * min(columns, len(characters)), cell_h * rows), "white")
    pen = ImageDraw.Draw(image)
    for n, character in enumerate(characters):
        x0, y0 = (n % columns) * cell_w, (n // columns) * cell_h
        left, top = x0 + margin, y0 + margin
        pen.rectangle([left, top, left + size, top + size], outline=(200, 200, 255))
        pen.text((left + size // 2, top + size // 2), character, font=glyph_font, fill="black", anchor="mm")
        value = codes.get(character)
        first = value.split(" ")[0] if value else ""
        digits = list(first) + ["-"] * (4 - len(first)) if len(first) >= 4 else ["-"] * 4
        red = (200, 0, 0)
        pen.text((left, top), digits[0], font=digit_font, fill=red, anchor="rb")
        pen.text((left + size, top), digits[1], font=digit_font, fill=red, anchor="lb")
        pen.text((left, top + size), digits[2], font=digit_font, fill=red, anchor="rt")
        pen.text((left + size, top + size), digits[3], font=digit_font, fill=red, anchor="lt")
        if len(digits) > 4:
            pen.text((left + size, top + size), digits[4], font=small_font, fill=red, anchor="lb")
        caption = f"{character} U+{ord(character):04X}  {value if value is not None else '(not in the table)'}"
        pen.text((x0 + cell_w // 2, y0 + cell_h - size // 12), caption, font=small_font, fill="black",
                 anchor="mm")
    image.save(output)


def main(argv):
    parser = argparse.ArgumentParser(description="Draws characters large with their codes at the corners.")
    parser.add_argument("--table", default=DEFAULT_TABLE, help="the code table (default: data/MB.ini)")
    parser.add_argument("--columns", type=int, default=6, help="cells a row (default 6)")
    parser.add_argument("--size", type=int, default=240, help="the glyph's size in pixels (default 240)")
    parser.add_argument("output", help="the PNG to write")
    parser.add_argument("text", nargs="+", help="the characters to draw")
    args = parser.parse_args(argv[1:])
    characters = [c for text in args.text for c in text if not c.isspace()]
    if not characters or args.columns < 1 or args.size < 40:
        parser.error("give at least one character, --columns of 1 or more and --size of 40 or more")
    draw(characters, table_codes(args.table), args.columns, args.size, args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
