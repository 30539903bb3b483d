#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Windows program as a person meets it, under Wine on the X display in
$DISPLAY: copied with its code table into a folder (one of them named in
Chinese) and started from another working directory, a second copy beside it,
a line holding 𠳐 (beyond the BMP and code page 936) pasted into its edit box
from the X clipboard (which xclip owns; the edit box keeps the line, not its
line feed), 查询 clicked at its place, the answer (the code of the table beside
the program) read back from the running window, a picture of it kept in the
build folder, and Alt+F4 closing it with exit status 0.

Usage: program_under_wine.py WINE QUORVANE.EXE READ_WINDOW.EXE BUILD_FOLDER FACTS
FACTS is the facts file of the form (tools/make_form.py --facts), which gives
where the edit box and 查询 are.
Exits 77 (skipped) without a display, xdotool or xclip.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
from desktop import Failure, code_in_table, selection_owner  # noqa: E402

SKIP = 77
PASTED = "\U00020CD0"  # 𠳐: two UTF-16 units, GB 18030's four bytes
# As copied from a terminal or an editor: the line with its line feed.
COPIED = PASTED + "\n"


def fail(message):
    raise Failure(message)


def form_boxes(facts):
    """Each object's box (x, y, width, height) in the form's facts, by name:
    a control's in the form's client area."""
    with open(facts, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    return {row[0]: tuple(int(n) for n in row[2:6]) for row in rows if len(row) == 11}


def bmp_to_png(bmp, png):
    """A top-down 32-bit BMP, as read_window writes it, as a PNG."""
    with open(bmp, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    height = abs(height)
    rows = []
    for y in range(height):
        start = offset + y * width * 4
        line = bytearray(b"\0")
        for x in range(width):
            b, g, r, _ = data[start + 4 * x:start + 4 * x + 4]
            line += bytes((r, g, b))
        rows.append(bytes(line))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(png, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


class Window:
    def __init__(self, wine, reader, env):
        self.wine, self.reader, self.env = wine, reader, env

    def read(self, shot=None):
        """The form's lines from read_window, or None while there is no form."""
        args = [self.wine, self.reader, "Form1"] + (["--shot", shot] if shot else [])
        # Into a file, not a pipe: a Wine server started on the way would hold
        # a pipe open after the reader is done.
        with tempfile.TemporaryFile() as out:
            done = subprocess.run(args, env=self.env, stdout=out, stderr=subprocess.DEVNULL, timeout=60)
            out.seek(0)
            text = out.read().decode("utf-8")
        return text.splitlines() if done.returncode == 0 else None

    @staticmethod
    def child_texts(lines):
        return [line.split(" ", 6)[6] if line.count(" ") >= 6 else "" for line in lines if line.startswith("child ")]

    def wait(self, check, what, seconds=60):
        deadline = time.monotonic() + seconds
        lines = None
        while time.monotonic() < deadline:
            lines = self.read()
            if lines and check(lines):
                return lines
            time.sleep(0.3)
        fail("timed out waiting for %s; the window read: %s" % (what, lines))


def run_once(wine, program, reader, build, facts, folder_name, env):
    boxes = form_boxes(facts)
    edit, button = boxes["d1"], boxes["Button1"]
    folder = os.path.join(build, "program-under-wine", folder_name)
    elsewhere = os.path.join(build, "program-under-wine", "elsewhere")
    shutil.rmtree(os.path.dirname(folder), ignore_errors=True)
    os.makedirs(folder)
    os.makedirs(elsewhere)
    shutil.copy(program, folder)
    shutil.copy(os.path.join(os.path.dirname(program), "MB.ini"), folder)
    exe = os.path.join(folder, os.path.basename(program))
    code = code_in_table(exe, PASTED)

    window = Window(wine, reader, env)
    log = tempfile.TemporaryFile()
    started = subprocess.Popen([wine, exe], cwd=elsewhere, env=env, stdout=log, stderr=subprocess.STDOUT)
    clip = None
    try:
        # Up, as a person first sees it: shown, centred, active, the focus in
        # its edit box. The form and its controls exist before it is shown
        # and centred, and read then, its place sent the clicks below to
        # where it had not come yet (2 runs in 10, under load).
        focus_in_edit = "focus Edit %d %d" % edit[:2]
        lines = window.wait(lambda lines: "active" in lines and focus_in_edit in lines, "the window, active")
        form = lines[0].split()
        client_x, client_y = int(form[5]), int(form[6])
        owner = [l for l in lines if l.startswith("owner ")]
        title = os.path.splitext(os.path.basename(program))[0]
        if owner != ["owner TApplication " + title]:
            fail("the application window is %s, not titled %s" % (owner, title))

        # A second copy runs beside the first, with a window of its own.
        def forms():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"], env=env,
                                   capture_output=True, text=True, timeout=30)
            return len(found.stdout.split())
        second = subprocess.Popen([wine, exe], cwd=elsewhere, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 60
            while forms() < 2:
                if time.monotonic() > deadline or second.poll() is not None:
                    fail("a second copy showed no window of its own (it ended with %s)" % second.poll())
                time.sleep(0.3)
        finally:
            second.kill()
            second.wait()
        deadline = time.monotonic() + 30
        while forms() > 1 and time.monotonic() < deadline:
            time.sleep(0.3)

        # Another program owns the clipboard, as an editor would. Until it
        # does, a read of the clipboard goes to its owner before, which may be
        # Wine's and slow to answer: the owner must be another window first.
        display = env["DISPLAY"]
        owner_before = selection_owner(display, "CLIPBOARD")
        clip = subprocess.Popen(["xclip", "-selection", "clipboard", "-loops", "0", "-quiet"],
                                stdin=subprocess.PIPE, env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        clip.stdin.write(COPIED.encode("utf-8"))
        clip.stdin.close()
        deadline = time.monotonic() + 10
        while selection_owner(display, "CLIPBOARD") in (0, owner_before):
            if time.monotonic() > deadline:
                fail("xclip does not own the clipboard")
            time.sleep(0.1)
        while subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=env, capture_output=True,
                             timeout=10).stdout.decode("utf-8", "replace") != COPIED:
            if time.monotonic() > deadline:
                fail("xclip does not serve the clipboard")
            time.sleep(0.1)

        def click(box):
            x = client_x + box[0] + box[2] // 2
            y = client_y + box[1] + box[3] // 2
            subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)

        def edit_box_text(lines):
            return next((l.split(" ", 6)[6] if l.count(" ") >= 6 else "" for l in lines
                         if l.startswith("child Edit %d %d " % edit[:2])), None)

        # Clicked into, the edit box takes the focus; then Ctrl+V pastes. A
        # paste that Wine has not passed on yet is tried again, as a person
        # would.
        click(edit)
        window.wait(lambda lines: focus_in_edit in lines, "the focus in the edit box", 30)
        for attempt in range(3):
            subprocess.run(["xdotool", "key", "ctrl+v"], env=env, check=True)
            try:
                window.wait(lambda lines: edit_box_text(lines) == PASTED, "%s in the edit box" % PASTED, 10)
                break
            except Failure:
                if attempt == 2:
                    raise
                print("the paste did not arrive; pasting again")
        click(button)
        lines = window.wait(lambda lines: code in window.child_texts(lines), "%s in the result label" % code, 30)
        shot = os.path.join(build, "window-wine.bmp")
        window.read(shot=shot)
        bmp_to_png(shot, os.path.join(build, "window-wine.png"))
        os.remove(shot)

        subprocess.run(["xdotool", "key", "alt+F4"], env=env, check=True)
        try:
            status = started.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail("Alt+F4 did not end the program")
        if status != 0:
            fail("the program ended with %d" % status)
        print("%s in %s: %s pasted, %s read back, exit status 0" % (os.path.basename(program), folder_name, PASTED,
                                                                    code))
    finally:
        if clip:
            clip.kill()
            clip.wait()
        if started.poll() is None:
            started.kill()
            started.wait()
        log.seek(0)
        output = log.read().decode("utf-8", "replace")
        log.close()
        if output.strip():
            print("the program's output:\n" + output)
        shutil.rmtree(os.path.dirname(folder), ignore_errors=True)


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    wine, program, reader, build, facts = argv[1:]
    if not os.environ.get("DISPLAY"):
        print("skipped: no X display (tools/test-windows.sh starts one)")
        return SKIP
    for tool in ("xdotool", "xclip"):
        if not shutil.which(tool):
            print("skipped: %s is missing" % tool)
            return SKIP
    env = dict(os.environ)
    try:
        for folder_name in ("quorvane", "\u56db\u89d2\u53f7\u7801 \u7a0b\u5e8f"):  # 四角号码 程序
            run_once(wine, program, reader, build, facts, folder_name, env)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
