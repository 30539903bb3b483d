# SPDX-License-Identifier: MIT
"""quorvane-cli driven as a user drives it: its output and exit status for a
table of cases, on a small fixture table and on the shipped one beside the
program; then a closed pipe, a full disk, and an input far larger than the
table through `code` in bounded memory (its peak, VmHWM, read from /proc).

Usage: cli_test.py PROGRAM VERSION"""

import itertools
import json
import os
import subprocess
import sys
import tempfile
import threading

PROGRAM, VERSION = sys.argv[1], sys.argv[2]
USAGE, DATAERR, NOINPUT, IOERR = 64, 65, 66, 74

# Several codes, a code of four digits, a letter, quotes and blanks, a key
# repeated (the first counts) and another section holding a code of its own.
FIXTURE = ("; codes\r\n[other]\r\n好=99999\r\n[haoma]\r\n好=47447\r\n丫=80200 80207\r\n专=5030\r\n"
           "a=1\r\n 仭 = \"2722.0 2725.0\"\r\n门=3700\r\n好=11111\r\n")

failures = []


def run(args, stdin=b"", stdout=subprocess.PIPE):
    done = subprocess.run([PROGRAM, *args], input=stdin, stdout=stdout, stderr=subprocess.PIPE, timeout=60)
    return done.stdout, done.returncode, done.stderr.decode("utf-8", "replace")


def lines(*rows):
    return "".join(f"{c}\t{code}\n" for c, code in rows).encode()


def json_lines(out):
    return [json.loads(line) for line in out.decode().splitlines()]


def find_chars(pattern):
    return run(["find", "--chars", pattern])[0]


with tempfile.TemporaryDirectory() as scratch:
    fixture = os.path.join(scratch, "fixture.ini")
    with open(fixture, "wb") as f:
        f.write(FIXTURE.encode("gbk"))
    fixture16 = os.path.join(scratch, "fixture16.ini")
    with open(fixture16, "wb") as f:
        f.write(FIXTURE.encode("utf-16"))
    unreadable = os.path.join(scratch, "unreadable.ini")
    with open(unreadable, "wb") as f:
        f.write(FIXTURE.encode("gbk"))
    os.chmod(unreadable, 0)
    fx = ["--table", fixture]
    # A text in each encoding the input is read in; for GB 18030 one that is
    # not valid UTF-8.
    SAMPLE = "好丫，a"
    texts = {}
    for name, data in (("utf8", SAMPLE.encode()), ("bom8", SAMPLE.encode("utf-8-sig")),
                       ("gbk", SAMPLE.encode("gbk")), ("utf16", SAMPLE.encode("utf-16")),
                       ("utf16be", b"\xfe\xff" + SAMPLE.encode("utf-16-be")), ("bare16le", SAMPLE.encode("utf-16-le")), ("badgbk", "好\n丫".encode("gbk") + b"\x81\x20"),
                       ("badutf16", "好".encode("utf-16") + b"\x00\xdc")):
        texts[name] = os.path.join(scratch, name + ".txt")
        with open(texts[name], "wb") as f:
            f.write(data)
    notable = os.path.join(scratch, "passwd")
    with open(notable, "wb") as f:
        f.write(b"root:x:0:0:root:/root:/bin/sh\n")
    CODED = lines(("好", 47447), ("丫", "80200 80207"), ("，", ""), ("a", 1))

    CHU_CODE = run(["code", "-1", "𠳐"])[0].decode().split("\t")[1].strip() or "none"
    # (name, arguments, standard input, the expected output or a check of
    # it, exit status, text the error output holds)
    cases = [
        # the shipped table, beside the program
        ("a character", ["code", "好"], b"", lines(("好", 47447)), 0, ""),
        ("find a prefix", ["find", "4744"], b"",
         lambda out: "好\t47447" in out.decode() and
         all(line.split("\t")[1].startswith("4744") for line in out.decode().splitlines()), 0, ""),
        ("the common characters first", ["find", "--chars", "4744"], b"",
         lambda out: out.decode().index("好") < out.decode().index("報"), 0, ""),
        ("find with ?", ["find", "4?447"], b"", lambda out: "好\t47447\n" in out.decode(), 0, ""),
        ("4744.7 is 47447", ["find", "--chars", "4744.7"], b"", find_chars("47447"), 0, ""),
        # whatever their codes, which corrections of the table may change
        ("characters code page 936 lacks", ["code", "㑇𠳐"], b"",
         lambda out: [line.split("\t")[0] for line in out.decode().splitlines()] == ["㑇", "𠳐"] and
         all(line.split("\t")[1] for line in out.decode().splitlines()), 0, ""),
        ("and found by their code", ["find", "--chars", CHU_CODE], b"", lambda out: "𠳐" in out.decode(), 0, ""),
        # the fixture
        ("the first row, in its section", [*fx, "code", "好丫", "专"], b"",
         lines(("好", 47447), ("丫", "80200 80207"), ("专", 5030)), 0, ""),
        ("a letter ignores case", [*fx, "code", "A"], b"", lines(("A", 1)), 0, ""),
        ("--four", [*fx, "code", "--four", "丫专仭"], b"", lines(("丫", 8020), ("专", 5030), ("仭", "2722 2725")),
         0, ""),
        ("--first", [*fx, "code", "--first", "丫仭"], b"", lines(("丫", 80200), ("仭", "2722.0")), 0, ""),
        ("--four --first", ["code", "--four", "--first", *fx, "丫"], b"", lines(("丫", 8020)), 0, ""),
        ("an ideograph the table lacks", [*fx, "code", "好龘"], b"", lines(("好", 47447), ("龘", "")), 1, ""),
        ("another character the table lacks", [*fx, "code", "好，😀。"], b"",
         lines(("好", 47447), ("，", ""), ("😀", ""), ("。", "")), 0, ""),
        ("an ideograph beyond the BMP", [*fx, "code", "𠳐"], b"", lines(("𠳐", "")), 1, ""),
        ("--han", [*fx, "code", "--han", "好，a龘😀"], b"", lines(("好", 47447), ("龘", "")), 1, ""),
        ("standard input, blanks left out", [*fx, "code"], "好 好\r\n\t丫\u3000".encode(),
         lines(("好", 47447), ("好", 47447), ("丫", "80200 80207")), 0, ""),
        ("--all", [*fx, "code", "--all"], "好 \n".encode(), lines(("好", 47447), (" ", ""), ("\\n", "")), 0, ""),
        ("--dotted", [*fx, "code", "-d", "好丫专仭"], b"",
         lines(("好", "4744.7"), ("丫", "8020.0 8020.7"), ("专", 5030), ("仭", "2722.0 2725.0")), 0, ""),
        ("--unique", [*fx, "code", "--unique"], "好好丫好丫".encode(), lines(("好", 47447), ("丫", "80200 80207")),
         0, ""),
        ("--json", [*fx, "code", "--json", "--all", "好丫\"龘"], b"",
         lambda out: json_lines(out) == [{"char": "好", "codes": ["47447"]}, {"char": "丫", "codes": ["80200", "80207"]},
                                          {"char": "\"", "codes": []}, {"char": "龘", "codes": []}], 1, ""),
        ("short options together", [*fx, "code", "-j41", "丫"], b"",
         lambda out: json_lines(out) == [{"char": "丫", "codes": ["8020"]}], 0, ""),
        # files, standard input among them, and the encodings
        ("a file", ["-t", fixture, "code", "-f", texts["utf8"]], b"", CODED, 0, ""),
        ("texts, then files and -", [*fx, "code", "--file", texts["gbk"], "-f", "-", "专"], "丫".encode(),
         lines(("专", 5030)) + CODED + lines(("丫", "80200 80207")), 0, ""),
        *((f"{name} detected", [*fx, "code", "-f", texts[name]], b"", CODED, 0, "")
          for name in ("bom8", "gbk", "utf16", "utf16be")),
        ("a mark on standard input", [*fx, "code"], SAMPLE.encode("utf-16"), CODED, 0, ""),
        ("UTF-16 without its mark, told", [*fx, "code", "-e", "UTF-16LE", "-f", texts["bare16le"]], b"", CODED, 0, ""),
        ("GB 18030 told", [*fx, "code", "--encoding=gb18030"], "好丫".encode("gb18030"),
         lines(("好", 47447), ("丫", "80200 80207")), 0, ""),
        ("a mark told as UTF-8", [*fx, "code", "-e", "utf-8", "-f", texts["bom8"]], b"", CODED, 0, ""),
        ("not GB 18030", [*fx, "code", "-f", texts["badgbk"]], b"", lines(("好", 47447), ("丫", "80200 80207")),
         DATAERR, "badgbk.txt, line 2, column 2: not valid GB 18030"),
        ("not UTF-16", [*fx, "code", "-f", texts["badutf16"]], b"", lines(("好", 47447)), DATAERR,
         "line 1, column 2: not valid UTF-16"),
        ("a file that cannot be read, after the others", [*fx, "code", "-f", texts["utf8"], "-f",
                                                          os.path.join(scratch, "none.txt")], b"", CODED, NOINPUT,
         "none.txt: No such file or directory"),
        ("a folder for a file", [*fx, "code", "-f", scratch], b"", b"", NOINPUT, "Is a directory"),
        ("a text after --", [*fx, "code", "--", "-a"], b"", lines(("-", ""), ("a", 1)), 0, ""),
        ("a UTF-16 table", ["--table", fixture16, "code", "好丫a"], b"",
         lines(("好", 47447), ("丫", "80200 80207"), ("a", 1)), 0, ""),
        ("find any of several codes", [*fx, "find", "80207"], b"", lines(("丫", "80200 80207")), 0, ""),
        ("find written with a point", [*fx, "find", "2725"], b"", lines(("仭", "2722.0 2725.0")), 0, ""),
        ("find in the table's order", [*fx, "find", "--chars", "?", "5030"], b"", "好丫专a仭门\n".encode(), 0, ""),
        ("four known places of five", [*fx, "find", "37001", "3700", "50301"], b"",
         lines(("专", "5030\tpartial"), ("门", 3700)), 0, ""),
        ("marked in JSON too", [*fx, "find", "-j", "3700?", "47447"], b"",
         lambda out: json_lines(out) == [{"char": "好", "codes": ["47447"], "partial": False},
                                          {"char": "门", "codes": ["3700"], "partial": True}], 0, ""),
        ("a fifth place a code lacks", [*fx, "find", "50311"], b"", b"", 1, ""),
        ("find --dotted", [*fx, "find", "-d", "4744"], b"", lines(("好", "4744.7")), 0, ""),
        ("no other section", [*fx, "find", "99999"], b"", b"", 1, ""),
        # not UTF-8: what comes before is printed
        ("a stray byte on standard input", [*fx, "code", "-e", "utf-8"], "好\n丫".encode() + b"\xff",
         lines(("好", 47447), ("丫", "80200 80207")), DATAERR, "standard input, line 2, column 2: not valid UTF-8"),
        ("a character cut short at the end", [*fx, "code", "-e", "utf-8"], "好".encode() + "好".encode()[:2],
         lines(("好", 47447)), DATAERR, "line 1, column 2"),
        ("a stray byte in an argument", [*fx, "code", "好", b"a\xc0\xaf"], b"", lines(("好", 47447), ("a", 1)),
         DATAERR, "argument 2, line 1, column 2"),
        # usage
        ("no command", [], b"", b"", USAGE, "Usage:"),
        ("an unknown command", ["frob"], b"", b"", USAGE, "unknown command frob"),
        ("an unknown option", ["code", "--frob"], b"", b"", USAGE, "unknown option --frob"),
        ("find without a pattern", ["find"], b"", b"", USAGE, "needs a PATTERN"),
        ("six places", ["find", "123456"], b"", b"", USAGE, "not a code pattern: 123456"),
        ("a letter in a pattern", ["find", "4a"], b"", b"", USAGE, "not a code pattern: 4a"),
        *((f"a point misplaced: {p}", ["find", p], b"", b"", USAGE, f"not a code pattern: {p}")
          for p in ("47.4.7", ".474.7", "4744..", "4744.", "4744.77", "474.47")),
        ("an option of the other command", ["find", "--unique", "1"], b"", b"", USAGE, "options of code"),
        ("and the other way", ["code", "-c", "1"], b"", b"", USAGE, "--chars is an option of find"),
        ("--table without its file", ["code", "--table"], b"", b"", USAGE, "--table needs a FILE"),
        ("an unknown short option", ["code", "-z"], b"", b"", USAGE, "unknown option -z"),
        ("an unknown encoding", ["code", "-e", "latin-1"], b"", b"", USAGE, "unknown encoding latin-1"),
        # the table
        ("a missing table", ["--table", os.path.join(scratch, "none.ini"), "code", "好"], b"", b"", NOINPUT,
         "none.ini: No such file or directory"),
        ("a folder for a table", ["--table", scratch, "find", "1"], b"", b"", NOINPUT, "not a regular file"),
        ("a file that is no code table", ["-t", notable, "code", "好"], b"", b"", DATAERR,
         "passwd: not a code table: it has no section [haoma]"),
        *((f"help as {arg}", [arg], b"", lambda out: out.startswith(b"Usage: quorvane-cli"), 0, "")
          for arg in ("--help", "-h", "help")),
        ("--version", ["code", "--version"], b"", f"quorvane-cli {VERSION}\n".encode(), 0, ""),
        ("-V", ["-V"], b"", f"quorvane-cli {VERSION}\n".encode(), 0, ""),
    ]
    if os.geteuid() != 0:
        cases.append(("an unreadable table", ["--table", unreadable, "code", "好"], b"", b"", NOINPUT,
                      "Permission denied"))

    for name, args, stdin, expected, status, error in cases:
        out, code, err = run(args, stdin)
        right = expected(out) if callable(expected) else out == expected
        if not right or code != status or error not in err or (not error and err):
            failures.append(f"{name}: {args!r} gave status {code}, output {out.decode('utf-8', 'replace')[:300]!r}, "
                            f"error output {err!r}")

    # A full disk is said, with EX_IOERR, whatever is written.
    for args in (["find", "?"], ["--help"], ["--version"]):
        with open("/dev/full", "wb") as full:
            _, code, err = run(args, stdout=full)
        if code != IOERR or "standard output: No space left on device" not in err:
            failures.append(f"{args!r} to /dev/full: status {code}, error output {err!r}")


def characters():
    """The shipped table's characters, as UTF-8."""
    with open(os.path.join(os.path.dirname(PROGRAM), "MB.ini"), "rb") as f:
        table = f.read().decode("gb18030")
    rows = table.split("[haoma]", 1)[1].split("\r\n")
    return "".join(row.split("=", 1)[0] for row in rows if row).encode()


TEXT = characters()


def peak_kb(pid):
    """The peak memory of a running child (VmHWM), in kB. Its getrusage
    counts the memory of the Python that started it too, up to its exec."""
    try:
        with open(f"/proc/{pid}/status") as f:
            return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))
    except (OSError, StopIteration):
        return 0


def code_of(megabytes, read_output):
    """Runs `code` on MEGABYTES of text made on the fly into its pipe; its
    peak memory (kB, as read_output last found it), exit status and error
    output."""
    child = subprocess.Popen([PROGRAM, "code"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)

    def feed():
        try:
            for _ in range(megabytes * (1 << 20) // len(TEXT)):
                child.stdin.write(TEXT)
        except BrokenPipeError:
            pass
        finally:
            try:
                child.stdin.close()
            except BrokenPipeError:
                pass

    writer = threading.Thread(target=feed)
    writer.start()
    err = []
    reader = threading.Thread(target=lambda: err.append(child.stderr.read()))
    reader.start()
    peak = read_output(child)
    child.stdout.close()
    writer.join()
    reader.join()
    return peak, child.wait(), err[0].decode("utf-8", "replace")


def drain(child):
    """Reads the output to its end, the child's peak memory now and then."""
    peak = 0
    for count in itertools.count():
        if not child.stdout.read(1 << 16):
            return peak
        if count % 64 == 0:
            peak = max(peak, peak_kb(child.pid))


# Memory stays flat as the text grows.
small, code, _ = code_of(4, drain)
large, code_large, _ = code_of(64, drain)
if code or code_large or not small or large - small > 8 * 1024:
    failures.append(f"code took {small} kB at its peak for 4 MB, {large} kB for 64 MB (status {code}, {code_large})")

# A reader that goes away ends the program quietly.
first = []
_, code, err = code_of(16, lambda child: first.append(child.stdout.readline()))
if len(first) != 1 or not first[0].startswith(TEXT[:3] + b"\t") or err:
    failures.append(f"with its reader gone: first line {first!r}, status {code}, error output {err!r}")

for failure in failures:
    print(failure)
print(f"{len(failures)} failure(s)" if failures else "quorvane-cli: every case passed")
sys.exit(1 if failures else 0)
