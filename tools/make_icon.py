#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the program icon: the character 四 in a square.

The picture is drawn on a grid of 32 x 32 pixels in 16 colours. MAINICON,
built into the program, is that grid as a 4-bit palette PNG. The icons the
package installs are the same picture drawn at each size of the hicolor
theme (the 32 x 32 one is MAINICON itself), and as SVG.

Usage: make_icon.py OUTPUT.png   MAINICON, 32 x 32 in 16 colours
       make_icon.py --theme DIR  DIR/NxN/quorvane.png for each size,
                                 DIR/scalable/quorvane.svg
"""
import os
import struct
import sys
import zlib

# The 16 colours of the classic VGA palette.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, MAROON, NAVY, WHITE = 0, 1, 4, 15
SIZE = 32
# The sizes of the hicolor theme's application icons.
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
NAME = "quorvane"

# The picture, boxes painted in turn over a white field: (x0, y0, x1, y1,
# colour), corners inclusive, on the 32 x 32 grid.
BOXES = [
    # The square: a navy border two pixels wide.
    (0, 0, 31, 1, NAVY),
    (0, 30, 31, 31, NAVY),
    (0, 0, 1, 31, NAVY),
    (30, 0, 31, 31, NAVY),
    # 四: the enclosing strokes ...
    (6, 7, 25, 8, BLACK),     # top
    (6, 7, 7, 24, BLACK),     # left
    (24, 7, 25, 24, BLACK),   # right
    (6, 23, 25, 24, BLACK),   # bottom
    # ... the left inner stroke, falling to the left ...
    (12, 9, 13, 15, MAROON),
    (11, 16, 12, 17, MAROON),
    (10, 18, 11, 19, MAROON),
    (9, 20, 10, 20, MAROON),
    # ... and the right inner stroke, a vertical that turns right.
    (17, 9, 18, 18, MAROON),
    (17, 19, 22, 20, MAROON),
    (22, 18, 22, 18, MAROON),
]


def draw(size=SIZE):
    """The picture at `size` x `size` pixels: rows of palette indices. Below
    and above the grid's size each box's edges go to the nearest pixel edge,
    and a box keeps at least one pixel each way, so that strokes stay crisp
    at every size; at SIZE the boxes are the grid itself."""
    def edge(v):
        return (2 * v * size + SIZE) // (2 * SIZE)  # v * size / SIZE, rounded half up

    px = [[WHITE] * size for _ in range(size)]
    for x0, y0, x1, y1, colour in BOXES:
        left, top = edge(x0), edge(y0)
        right, bottom = max(edge(x1 + 1), left + 1), max(edge(y1 + 1), top + 1)
        for y in range(top, bottom):
            for x in range(left, right):
                px[y][x] = colour
    return px


def png(px):
    """Rows of palette indices as a 4-bit palette PNG."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    height, width = len(px), len(px[0])
    raw = b""
    for row in px:
        padded = row + [0] * (width % 2)
        raw += b"\x00" + bytes((padded[x] << 4) | padded[x + 1] for x in range(0, width, 2))
    header = struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def svg():
    """The same boxes as an SVG drawing on the grid's coordinates."""
    def fill(colour):
        return "#%02x%02x%02x" % PALETTE[colour]

    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">',
        f'  <rect x="0" y="0" width="{SIZE}" height="{SIZE}" fill="{fill(WHITE)}"/>',
    ]
    for x0, y0, x1, y1, colour in BOXES:
        lines.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0 + 1}" height="{y1 - y0 + 1}" '
                     f'fill="{fill(colour)}"/>')
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode()


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main(args):
    if len(args) == 1 and not args[0].startswith("-"):
        write(args[0], png(draw()))
    elif len(args) == 2 and args[0] == "--theme":
        for size in THEME_SIZES:
            write(os.path.join(args[1], f"{size}x{size}", f"{NAME}.png"), png(draw(size)))
        write(os.path.join(args[1], "scalable", f"{NAME}.svg"), svg())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
