#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the fuzzers' seed inputs into fuzz/corpus/: one file for each shape
of table, key or text worth starting from. Inputs the fuzzers found are kept
beside them under their own names; this script leaves those alone.

A reader input is: the key's length, the section name's length (0x80: the
section is "haoma" and no name follows), a buffer size, the key, the name,
then the file (see tests/support/ReaderFuzzInput.h).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

ZI = "字".encode("cp936")
QI = "其".encode("cp936")
OPEN = b"\x81\x5b"   # 乕: its trail byte is '['
CLOSE = b"\x81\x5d"  # 乚: its trail byte is ']'
CHANG = b"\xe9\x4c"  # 長: its trail byte is 'L'
ZHA = b"\xe9\x6c"    # 閘: its trail byte is 'l'
BACK = b"\x81\x5c"   # a trail byte '\'


def reader(content, key, section=b"haoma", buffer_size=16):
    short = section == b"haoma"
    head = bytes([len(key), 0x80 if short else len(section), buffer_size])
    return head + key + (b"" if short else section) + content


def utf16(text, big):
    return (b"\xfe\xff" if big else b"\xff\xfe") + text.encode("utf-16-be" if big else "utf-16-le")


READER = {
    "crlf": reader(b"[haoma]\r\n" + ZI + b"=30407\r\n" + QI + b"=4480\r\n", QI),
    "lf": reader(b"[haoma]\n" + ZI + b"=30407\n" + QI + b"=4480\n", ZI),
    "cr-only": reader(b"[haoma]\r" + ZI + b"=30407\r" + QI + b"=4480", QI),
    "mixed-line-ends": reader(b"[haoma]\r\n\r" + ZI + b"=1\n\r\n" + QI + b"=2\r", QI),
    "bom-utf8": reader(b"\xef\xbb\xbf[haoma]\r\n" + "字=30407\r\n".encode("utf-8"), ZI),
    "bom-utf16le": reader(utf16("[haoma]\r\n字=30407\r\n其=4480\r\n", False), QI),
    "bom-utf16be": reader(utf16("[haoma]\n字=30407\n其=好\n", True), QI),
    "utf16-surrogates": reader(b"\xff\xfe" + "[haoma]\r\n字=".encode("utf-16-le") + b"\x00\xd8\x3d\xd8\x00\xde", ZI),
    "utf8-no-bom": reader("[haoma]\r\n字=30407\r\n其=好\r\n".encode("utf-8"), QI),
    "utf8-not-valid": reader("[haoma]\r\n字=1\r\n".encode("utf-8") + b"\xc0\x80", ZI),
    "utf8-value-lacking-cp936": reader(b"\xef\xbb\xbf[haoma]\r\nx=a\xf0\x9f\x98\x80\xed\xa0\x80", b"x"),
    "quotes": reader(b"[haoma]\r\n" + ZI + b"= \"1 \" \r\n" + QI + b"='2'\r\nq=\"\"\"\r\nr=\"'", QI),
    "lone-quote": reader(b"[haoma]\r\n" + ZI + b"=\"\r\n", ZI),
    "trail-open-bracket": reader(b"[haoma]\r\n" + OPEN + b"=1\r\n" + OPEN + b"x]=2\r\n" + ZI + b"=3", ZI),
    "trail-open-bracket-key": reader(b"[haoma]\r\n" + OPEN + b"=1\r\n", OPEN),
    "trail-close-bracket": reader(b"[haoma" + CLOSE + b"]\r\n" + ZI + b"=1\r\n[" + CLOSE + b"]\r\n" + ZI + b"=2", ZI, CLOSE),
    "trail-backslash": reader(b"[haoma]\r\n" + BACK + b"=1\r\n\\=2", BACK),
    "trail-letters": reader(b"[haoma]\r\n" + ZHA + b"=1\r\n" + CHANG + b"=2\r\nl=3\r\nL=4", CHANG),
    "trail-letter-key-folds": reader(b"[HAOMA]\r\n\x81\x41A=1\r\n", b"\x81\x41a"),
    "letters-ignore-case": reader(b"[HaOmA]\r\nAbC=1\r\nabc=2", b"aBc"),
    "section-name-blanks": reader(b" \t[ \thaoma \t] tail\r\n" + ZI + b" \t= \t1\t \r\n", ZI),
    "header-without-bracket": reader(b"[haoma\r\n" + ZI + b"=1", ZI),
    "two-sections": reader(b"[other]\r\n" + ZI + b"=0\r\n[haoma]\r\n" + QI + b"=1\r\n[x]\r\n[haoma]\r\n" + ZI + b"=2", ZI),
    "lines-before-header": reader(ZI + b"=1\r\n[haoma]\r\n", ZI),
    "comments": reader(b"[haoma]\r\n;" + ZI + b"=1\r\n \t;" + ZI + b"=2\r\n" + ZI + b"=3 ;4", b";" + ZI),
    "first-equals": reader(b"[haoma]\r\n" + ZI + b"=a=b\r\n" + QI + b"\r\n", ZI),
    "key-with-equals": reader(b"[haoma]\r\n" + ZI + b"=1=2", ZI + b"=1"),
    "key-with-blank": reader(b"[haoma]\r\n  " + ZI + b"  =1\r\n", b" " + ZI),
    "key-of-blanks": reader(b"[haoma]\r\n" + b" " * 64 + b"=1\r\n" + b"\t" * 64, b" "),
    "key-of-blanks-long-run": reader(b"[haoma]\r\n" + b" " * 60000 + b"=1\r\n", b" "),
    "key-with-line-break": reader(b"[haoma]\r\n" + ZI + b"\r\n" + QI + b"=1", ZI + b"\r\n" + QI),
    "empty-key": reader(b"[haoma]\r\n=1\r\n", b""),
    "empty-section": reader(b"[]\r\n" + ZI + b"=1\r\n", ZI, b""),
    "several-characters": reader(b"[haoma]\r\n" + ZI + b"=1\r\n" + ZI + ZI + b"=2", ZI + ZI),
    "long-value": reader(b"[haoma]\r\n" + ZI + b"=" + b"7" * 2046 + ZI + b"x\r\n", ZI, buffer_size=255),
    "long-value-trail": reader(b"[haoma]\r\n" + QI + b"=" + b"x" * 253 + CHANG + b"\r\n", QI, buffer_size=255),
    "nuls": reader(b"[haoma]\r\n\x00=1\r\n" + ZI + b"\x00=2\r\n" + ZI + b"=3", ZI + b"\x00"),
    "lone-lead-bytes": reader(b"[haoma]\r\n\x81=1\r\n\x81 =2\r\n\xfe\x7f=3\r\n\x80=4\r\n\xff", b"\x81"),
    "ones-and-a-two": reader(b"[haoma]\r\n" + b"1" * 200 + b"\r\n" + b"1" * 40 + b"2" + b"1" * 39 + b"=1", b"1" * 40 + b"2" + b"1" * 39),
    "brackets-before-key": reader(b"[haoma]\r\nx[[=1\r\n [y]\r\n[" + ZI + b"=2\r\n", b"[" + ZI),
    "key-after-brackets": reader(b"[haoma]\r\n" + ZI + b"[=0\r\nx[[" + ZI + b"=1\r\n" + ZI + b"=2", ZI),
    "gb18030-key": reader(b"[haoma]\r\n" + "𠳐".encode("gb18030") + b"=67027\r\n\xfe\x56=27277", "𠳐".encode("gb18030")),
    "gb18030-cut": reader(b"[haoma]\r\nx=" + b"y" * 12 + "𠳐".encode("gb18030") * 2, b"x"),
    "gb18030-table-in-utf8": reader(b"\xef\xbb\xbf[haoma]\r\n" + "𠳐=1".encode("utf-8"), "𠳐".encode("gb18030")),
    "shipped-table-head": reader(open(os.path.join(HERE, "..", "data", "MB.ini"), "rb").read()[:400], "丁".encode("cp936")),
}

CODEPAGE = {
    "cp936-text": "四角号码：字=30407，其=4480".encode("cp936"),
    "utf8-text": "四角号码：字=30407 €".encode("utf-8"),
    "utf8-emoji": "a😀b".encode("utf-8"),
    "utf8-beyond-cp936": "㑇䶮𠳐𬉼㐀€\ue000".encode("utf-8") + b"\xed\xa0\x80",
    "gb18030-four-bytes": "a𠳐字㐀".encode("gb18030") + b"\x81\x30\x81" + b"\x95\x34\x7f\x36",
    "gb18030-fe-row": b"\xfe\x50\xfe\x56\xfe\x9f\xfe\xa0\xfe\xa1",
    # GB 18030-2022's two bytes for characters that GB 18030-2005 wrote in
    # four (Python's codec still does), and those four bytes after them.
    "gb18030-editions": b"\xfe\x51Q\xfe\x59\xa6\xd9" + "\u9fb4\ufe10\U00020087".encode("gb18030"),
    "utf8-overlong": b"\xc0\x80\xe0\x80\xaf\xf0\x80\x80\xaf",
    "utf8-surrogate": b"\xed\xa0\x80\xed\xbf\xbf",
    "utf8-past-10ffff": b"\xf4\x90\x80\x80\xf8\x88\x80\x80\x80",
    "utf8-truncated": b"\xe5\xad" + b"x" + b"\xf0\x9f\x98",
    "cp936-lone-lead": b"\x81" + b"x" + b"\xfe",
    "cp936-euro-and-ff": b"\x80\xff\x80",
    "cp936-unassigned-pair": b"\xa1\x41\xa2\xa0\xfe\xfe",
    "cp936-trail-looks-ascii": OPEN + CLOSE + CHANG + ZHA + BACK,
    "utf16-pairs": "a😀".encode("utf-16-le") + b"\x00\xd8" + b"\x00\xdc\x41",
    "utf16-odd": b"\x41\x00\x42",
}


def write(folder, seeds):
    os.makedirs(folder, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus")
    write(os.path.join(root, "reader"), READER)
    write(os.path.join(root, "codepage"), CODEPAGE)
