#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Draws the program icon MAINICON: the character 四 in a square, 32 x 32
pixels in 16 colours, written as a 4-bit palette PNG.

Usage: make_icon.py OUTPUT.png
"""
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


def draw():
    px = [[WHITE] * SIZE for _ in range(SIZE)]

    def box(x0, y0, x1, y1, colour):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = colour

    # The square: a navy border two pixels wide around a white field.
    box(0, 0, 31, 1, NAVY)
    box(0, 30, 31, 31, NAVY)
    box(0, 0, 1, 31, NAVY)
    box(30, 0, 31, 31, NAVY)

    # 四: the enclosing strokes ...
    box(6, 7, 25, 8, BLACK)     # top
    box(6, 7, 7, 24, BLACK)     # left
    box(24, 7, 25, 24, BLACK)   # right
    box(6, 23, 25, 24, BLACK)   # bottom
    # ... the left inner stroke, falling to the left ...
    box(12, 9, 13, 15, MAROON)
    box(11, 16, 12, 17, MAROON)
    box(10, 18, 11, 19, MAROON)
    box(9, 20, 10, 20, MAROON)
    # ... and the right inner stroke, a vertical that turns right.
    box(17, 9, 18, 18, MAROON)
    box(17, 19, 22, 20, MAROON)
    box(22, 18, 22, 18, MAROON)
    return px


def png(px):
    raw = b""
    for row in px:
        raw += b"\x00" + bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 4, 3, 0, 0, 0)
    plte = b"".join(bytes(c) for c in PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", plte)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(png(draw()))
