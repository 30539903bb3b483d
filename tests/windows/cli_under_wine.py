# SPDX-License-Identifier: MIT
"""The Windows quorvane-cli.exe under Wine, copied with its code table into a
folder named in Chinese and started from another working directory: Chinese
arguments (which Windows hands over as UTF-16), Chinese on standard input and
in files of GBK and UTF-16, its output redirected to a file and read back as
UTF-8, and its exit status; the system's words for a full disk, in UTF-8.
Then on a console (Wine makes one of a terminal): the codes of Chinese
arguments written to it, and of Chinese typed at it, each line answered as
it is typed (the program writes and reads a console as UTF-16; Wine shows
it on the terminal in UTF-8, a tab as spaces).

Usage: cli_under_wine.py WINE QUORVANE-CLI.EXE BUILD_FOLDER"""

import os
import pty
import re
import select
import signal
import shutil
import subprocess
import sys
import tempfile

wine, program, build = sys.argv[1:4]

CASES = [
    # (arguments, standard input, expected output or a check of it, exit
    # status, text the error output holds)
    (["code", "好人"], b"", "好\t47447\n人\t80000\n", 0, ""),
    (["code", "--four", "--first", "丫"], b"", "丫\t8020\n", 0, ""),
    (["code"], "四角\r\n号码\r\n".encode(), "四\t60210\n角\t27227\n号\t60207\n码\t1762\n", 0, ""),
    (["code", "--json", "好😀"], b"", '{"char":"好","codes":["47447"]}\n{"char":"😀","codes":[]}\n', 0, ""),
    # files in the working folder, a GBK one (Notepad's "ANSI") and a UTF-16 one
    (["code", "-f", "gbk.txt", "--file", "utf16.txt"], b"", "好\t47447\n，\t\n人\t80000\n", 0, ""),
    (["code", "-e", "gb18030", "-f", "-"], "好".encode("gbk"), "好\t47447\n", 0, ""),
    (["find", "--chars", "4744.7"], b"", lambda out: set("報好婽嫂") <= set(out) and out.index("好") < out.index("報") and out.endswith("\n"), 0, ""),
    (["find", "4?447", "1762"], b"", lambda out: "好\t47447\n" in out and "码\t1762\n" in out, 0, ""),
    (["code", "-e", "utf-8"], "好\n".encode() + b"\xff", "好\t47447\n", 65, "standard input, line 2, column 1"),
    (["--table", "没有.ini", "code", "好"], b"", "", 66, "没有.ini"),
]

failures = []
with tempfile.TemporaryDirectory(dir=build) as scratch:
    folder = os.path.join(scratch, "四角号码")
    os.makedirs(folder)
    shutil.copy(program, folder)
    shutil.copy(os.path.join(os.path.dirname(program), "MB.ini"), folder)
    copy = os.path.join(folder, os.path.basename(program))
    elsewhere = os.path.join(scratch, "elsewhere")
    os.makedirs(elsewhere)
    for name, data in (("gbk.txt", "好，".encode("gbk")), ("utf16.txt", "人".encode("utf-16"))):
        with open(os.path.join(elsewhere, name), "wb") as f:
            f.write(data)
    for args, stdin, expected, status, error in CASES:
        out_file = os.path.join(scratch, "out.txt")
        with open(out_file, "wb") as out:
            done = subprocess.run([wine, copy, *args], input=stdin, stdout=out, stderr=subprocess.PIPE,
                                  cwd=elsewhere, timeout=120)
        with open(out_file, "rb") as f:
            got = f.read().decode("utf-8", "replace")
        err = done.stderr.decode("utf-8", "replace")
        right = expected(got) if callable(expected) else got == expected
        if not right or done.returncode != status or error not in err:
            failures.append(f"{args!r}: status {done.returncode}, output {got!r}, error output {err!r}")

    # A full disk: the system's reason in UTF-8 like the rest, on the one line.
    with open("/dev/full", "wb") as full:
        done = subprocess.run([wine, copy, "code", "好"], stdout=full, stderr=subprocess.PIPE, timeout=120)
    try:
        err = done.stderr.decode("utf-8")
    except UnicodeDecodeError:
        err = repr(done.stderr)
    if done.returncode != 74 or not re.fullmatch(r"quorvane-cli: standard output: [^\r\n]+\n", err):
        failures.append(f"to a full disk: status {done.returncode}, error output {err!r}")


def read_until_quiet(fd, seconds):
    """What comes from the terminal until nothing has come for `seconds`, or
    its program has ended."""
    shown = b""
    while select.select([fd], [], [], seconds)[0]:
        try:
            chunk = os.read(fd, 4096)
        except OSError:  # the program has ended
            break
        if not chunk:
            break
        shown += chunk
    return shown


def on_console(copy, args, typed=b""):
    """The codes the program shows on a console made of a terminal: its
    arguments', or, with `typed`, those of that line typed at it once it has
    come up (then it is ended: Wine's terminal console drops Ctrl+Z)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.execvp(wine, [wine, copy, *args])
    shown = read_until_quiet(fd, 5 if typed else 60)
    if typed:
        os.write(fd, typed)
        shown += read_until_quiet(fd, 10)
    if not os.waitpid(pid, os.WNOHANG)[0]:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    os.close(fd)
    text = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", shown.decode("utf-8", "replace"))
    return re.findall(r"^(\S+) +(\d+)\r*$", text, re.MULTILINE)


with tempfile.TemporaryDirectory(dir=build) as scratch:
    copy = os.path.join(scratch, os.path.basename(program))
    shutil.copy(program, copy)
    shutil.copy(os.path.join(os.path.dirname(program), "MB.ini"), scratch)
    for args, typed in ((["code", "好人"], b""), (["code"], "好人\r".encode())):
        shown = on_console(copy, args, typed)
        if shown != [("好", "47447"), ("人", "80000")]:
            failures.append(f"on a console, {args!r} typed {typed!r}: shown {shown!r}")

for failure in failures:
    print(failure)
print(f"{len(failures)} failure(s)" if failures else "quorvane-cli.exe: every case passed")
sys.exit(1 if failures else 0)
