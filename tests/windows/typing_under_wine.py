#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Chinese typed into the Windows program under Wine, on the X display in
$DISPLAY, through an X input method as a person on Linux types it: fcitx5
with its pinyin engine (its XIM front end, which Wine speaks), on a session
bus and with a profile of its own in a scratch folder. Pinyin switched on,
h a o and Space commit 好 into the edit box; 查询 clicked at its place
answers 47447, read back from the running window.

Pinyin is switched on with fcitx5-remote -o: its trigger key, Ctrl+Space,
does not reach fcitx5 through Wine's XIM connection (Wine types the space).

Usage: typing_under_wine.py WINE QUORVANE.EXE READ_WINDOW.EXE BUILD_FOLDER FACTS
FACTS is the facts file of the form, as for program_under_wine.py.
Exits 77 (skipped) without a display, xdotool, dbus-daemon or fcitx5 with
its pinyin engine.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_under_wine import Failure, Window, fail, form_boxes  # noqa: E402
from desktop import FOUND  # noqa: E402  (on the path that program_under_wine gives)

GOOD, CODE = FOUND

SKIP = 77
PINYIN = "/usr/share/fcitx5/inputmethod/pinyin.conf"

PROFILE = """\
    [Groups/0]
    Name=Default
    Default Layout=us
    DefaultIM=pinyin

    [Groups/0/Items/0]
    Name=keyboard-us
    Layout=

    [Groups/0/Items/1]
    Name=pinyin
    Layout=

    [GroupOrder]
    0=Default
    """
CONFIG = """\
    [Behavior]
    ActiveByDefault=False
    ShareInputState=No
    """


def wait_for(what, check, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return
        time.sleep(0.2)
    fail("timed out waiting for %s" % what)


def run(wine, program, reader, build, facts, scratch, env):
    boxes = form_boxes(facts)
    edit, button = boxes["d1"], boxes["Button1"]
    config = os.path.join(scratch, "config", "fcitx5")
    os.makedirs(config)
    with open(os.path.join(config, "profile"), "w") as f:
        f.write(textwrap.dedent(PROFILE))
    with open(os.path.join(config, "config"), "w") as f:
        f.write(textwrap.dedent(CONFIG))
    env = dict(env, XDG_CONFIG_HOME=os.path.join(scratch, "config"),
               XDG_DATA_HOME=os.path.join(scratch, "data"), XMODIFIERS="@im=fcitx")
    with open(os.path.join(scratch, "bus"), "w+") as bus:
        subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                       stdout=bus, env=env, check=True, timeout=30)
        bus.seek(0)
        address, pid = bus.read().split()
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    started = fcitx5 = None
    log = tempfile.TemporaryFile()
    try:
        fcitx5 = subprocess.Popen(["fcitx5"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def bus_has_fcitx5():
            reply = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                    "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                    "string:org.fcitx.Fcitx5"], env=env, capture_output=True, text=True)
            return "boolean true" in reply.stdout
        wait_for("fcitx5 on the session bus", bus_has_fcitx5)

        folder = os.path.join(build, "typing-under-wine")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        shutil.copy(program, folder)
        shutil.copy(os.path.join(os.path.dirname(program), "MB.ini"), folder)
        started = subprocess.Popen([wine, os.path.join(folder, os.path.basename(program))], cwd=folder, env=env,
                                   stdout=log, stderr=subprocess.STDOUT)
        window = Window(wine, reader, env)
        focus_in_edit = "focus Edit %d %d" % edit[:2]
        lines = window.wait(lambda lines: "active" in lines and focus_in_edit in lines, "the window, active")
        client_x, client_y = int(lines[0].split()[5]), int(lines[0].split()[6])

        def click(box):
            subprocess.run(["xdotool", "mousemove", str(client_x + box[0] + box[2] // 2),
                            str(client_y + box[1] + box[3] // 2), "click", "1"], env=env, check=True)

        def input_contexts():
            info = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.fcitx.Fcitx5",
                                   "/controller", "org.fcitx.Fcitx.Controller1.DebugInfo"], env=env,
                                  capture_output=True, text=True).stdout
            return [line.split() for line in info.splitlines() if "frontend:xim" in line.split()]

        # The window given the X focus, as a window manager gives it to the
        # window clicked into (there is none here): Wine's input context in
        # fcitx5 has the focus then.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"], env=env,
                               capture_output=True, text=True, timeout=30).stdout.split()
        if len(found) != 1:
            fail("not one X window for the form: %s" % found)
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env, check=True, timeout=30)
        click(edit)
        wait_for("an input context of Wine's in fcitx5, focused",
                 lambda: any("focus:1" in context for context in input_contexts()))

        def state():
            return subprocess.run(["fcitx5-remote"], env=env, capture_output=True, text=True).stdout.strip()

        # Under load fcitx5-remote -o has failed (status 1) once in sixteen
        # runs, just after the input context took the focus: asked again
        # until fcitx5 says pinyin is on.
        def switch_on():
            subprocess.run(["fcitx5-remote", "-o"], env=env, capture_output=True)
            return state() == "2"
        wait_for("pinyin switched on", switch_on, 10)
        subprocess.run(["xdotool", "key", "--delay", "100", "h", "a", "o", "space"], env=env, check=True)

        def edit_box_text(lines):
            return next((l.split(" ", 6)[6] if l.count(" ") >= 6 else "" for l in lines
                         if l.startswith("child Edit %d %d " % edit[:2])), None)
        window.wait(lambda lines: edit_box_text(lines) == GOOD, "%s typed into the edit box" % GOOD, 30)
        click(button)
        window.wait(lambda lines: CODE in window.child_texts(lines), "%s in the result label" % CODE, 30)
        print("%s typed through fcitx5's XIM front end: %s read back" % (GOOD, CODE))
    finally:
        for process in (started, fcitx5):
            if process and process.poll() is None:
                process.kill()
                process.wait()
        subprocess.run(["kill", pid])
        log.seek(0)
        output = log.read().decode("utf-8", "replace")
        log.close()
        if output.strip():
            print("the program's output:\n" + output)
        shutil.rmtree(os.path.join(build, "typing-under-wine"), ignore_errors=True)


def main(argv):
    if len(argv) != 6:
        sys.exit(__doc__)
    wine, program, reader, build, facts = argv[1:]
    if not os.environ.get("DISPLAY"):
        print("skipped: no X display (tools/test-windows.sh starts one)")
        return SKIP
    for tool in ("xdotool", "dbus-daemon", "dbus-send", "fcitx5", "fcitx5-remote"):
        if not shutil.which(tool):
            print("skipped: %s is missing" % tool)
            return SKIP
    if not os.path.exists(PINYIN):
        print("skipped: fcitx5's pinyin engine (fcitx5-chinese-addons) is missing")
        return SKIP
    with tempfile.TemporaryDirectory() as scratch:
        try:
            run(wine, program, reader, build, facts, scratch, dict(os.environ))
        except Failure as failure:
            print("FAILED: %s" % failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
