#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes platform/system/Gb18030Tables.h: what GB 18030 gives the characters
that code page 936 lacks, as glibc's converters (GB18030 and CP936, the
program's own on Linux) have them, for the conversions to use on every
platform. glibc follows GB 18030-2022; where that edition moved a character
out of the four bytes that GB 18030-2005 gave it (Python's gb18030 codec is
that edition), the older four bytes are listed too, for reading:
- kTwoByte: the characters other than private use ones that GB 18030 writes
  in two bytes (the standard characters at FE50 to FEA0 among them, and the
  six beyond the basic multilingual plane that GB 18030-2022 put there),
  sorted;
- kFourByte: the runs of characters of the basic multilingual plane that it
  writes in four bytes, or that GB 18030-2005 wrote in four bytes, each its
  first and last character and the four-byte code of the first as a number
  (see FourByteIndex in Gb18030.cpp), sorted.
Code page 936's user-defined areas and the four-byte codes of the planes
beyond the basic one follow rules of their own and are not listed.

Usage: make_gb18030_tables.py [--check] [OUTPUT]   (default: platform/system/Gb18030Tables.h)
--check writes nothing and exits 1 where OUTPUT is not what it would write.
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, "..", "platform", "system", "Gb18030Tables.h")


def per_character(encoding, points):
    """Each character's bytes in `encoding` (b"" where it has none), by glibc's iconv."""
    text = "\n".join(chr(p) for p in points).encode("utf-8")
    done = subprocess.run(["iconv", "-f", "UTF-8", "-t", encoding, "-c"], input=text, capture_output=True)
    parts = done.stdout.split(b"\n")
    if len(parts) != len(points):
        raise RuntimeError(f"iconv to {encoding} gave {len(parts)} lines for {len(points)} characters")
    return dict(zip(points, parts))


def four_byte_index(code):
    return (((code[0] - 0x81) * 10 + (code[1] - 0x30)) * 126 + (code[2] - 0x81)) * 10 + (code[3] - 0x30)


def packed(entries, width=110):
    """The entries, as many a line as fit in `width` columns."""
    lines, line = [], "   "
    for entry in entries:
        if len(line) + 1 + len(entry) > width:
            lines.append(line)
            line = "   "
        line += " " + entry
    return lines + [line]


def main(argv):
    check = "--check" in argv[1:]
    named = [a for a in argv[1:] if a != "--check"]
    output = named[0] if named else DEFAULT_OUTPUT
    points = [p for p in range(0x80, 0x110000) if not 0xD800 <= p < 0xE000]
    cp936 = per_character("CP936", points)
    gb18030 = per_character("GB18030", points)
    lacking = [p for p in points if not cp936[p]]
    two = [(p, gb18030[p]) for p in lacking if len(gb18030[p]) == 2 and not 0xE000 <= p <= 0xF8FF]
    # Python's codec writes U+1E3F as GB 18030-2000 did, in four bytes that
    # the later editions give U+E7C7: only four bytes that no character holds
    # now are an older edition's form to read.
    taken = {four_byte_index(code) for code in gb18030.values() if len(code) == 4}
    runs = []
    for p in lacking:
        if p > 0xFFFF:
            break
        code = gb18030[p]
        older = chr(p).encode("gb18030")
        if len(code) == 2 and len(older) == 4 and four_byte_index(older) not in taken:
            code = older
        if len(code) != 4:
            continue
        index = four_byte_index(code)
        if runs and p == runs[-1][1] + 1 and index == runs[-1][2] + p - runs[-1][0]:
            runs[-1][1] = p
        else:
            runs.append([p, p, index])
    lines = [
        "// SPDX-License-Identifier: MIT",
        "// Made by tools/make_gb18030_tables.py from glibc's converters: what GB",
        "// 18030 gives the characters that code page 936 lacks, and the four bytes",
        "// that GB 18030-2005 gave those its 2022 edition moved. Do not edit.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace platform::gb18030 {",
        "",
        "struct TwoByte {",
        "    char32_t character;",
        "    std::uint16_t code;",
        "};",
        "",
        "struct FourByteRun {",
        "    char16_t first, last;",
        "    std::uint32_t index;  // the first's four-byte code, as FourByteIndex counts",
        "};",
        "",
        "// clang-format off",
        "inline constexpr TwoByte kTwoByte[] = {",
    ]
    lines += packed([f"{{0x{p:04X}, 0x{code.hex().upper()}}}," for p, code in two])
    lines += ["};", "", "inline constexpr FourByteRun kFourByte[] = {"]
    lines += packed([f"{{0x{a:04X}, 0x{b:04X}, {i}}}," for a, b, i in runs])
    lines += ["};", "// clang-format on", "", "}  // namespace platform::gb18030", ""]
    text = "\n".join(lines)
    if check:
        with open(output, encoding="utf-8", newline="") as f:
            same = f.read() == text
        print(f"{output}: {'as' if same else 'not as'} the converters make it")
        return 0 if same else 1
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    print(f"{output}: {len(two)} two-byte characters, {len(runs)} four-byte runs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
