# SPDX-License-Identifier: MIT
"""The program as a native Wayland client, under weston.

No X server reaches the program here, nor XWayland: it runs with
QT_QPA_PLATFORM=wayland and a private WAYLAND_DISPLAY, and Qt draws the
window's frame itself. What the compositor sees is read from weston's scene
graph (weston --debug, weston-debug scene-graph); the program is read and
driven through the accessibility bus, as on X.

- headless (weston's headless backend, no input devices): the program's
  window maps as an xdg-shell toplevel; its outer size, Qt's frame included,
  is the design size (read from ui/Unit1.ui); no scroll bars; setting the edit box's text
  and pressing 查询 through AT-SPI's EditableText and Action answers 47447,
  and the not-found text for a character the table lacks; a screenshot
  (weston's screenshooter) shows the window painted where the compositor
  placed it. Where QUORVANE_SCREENSHOT_DIR names a folder, it is kept there.
- resize (weston's X11 backend on a private Xvfb, for a seat with a
  pointer; the program still speaks only Wayland): dragging the window's
  bottom right corner makes it smaller through the compositor (the drag
  moves once weston's protocol stream, weston-debug proto, shows that weston
  has started the resize), and the window's own scroll bars show; the close
  button of Qt's frame ends the program with exit code 0.

A Wayland client cannot place its window: the compositor does (weston puts
it anywhere), so the window is not centred there and that is not checked.

Usage: wayland.py headless|resize PATH/TO/quorvane
Exits 77 (skipped) where weston, Qt's Wayland platform plugin (Debian:
qt6-wayland) or the desktop tools (see e2e.py) are missing.
"""
import glob
import os
import re
import shutil
import struct
import subprocess
import sys
import textwrap
import zlib

sys.dont_write_bytecode = True
from desktop import (DESIGN_SIZE, FOUND, MISSING, NOT_FOUND_LINES, TIMEOUT_SCALE, Failure, Form,  # noqa: E402
                     qt_plugin, require, require_accessibility, run_test, skip, start_buses, start_display,
                     start_program, wait_for)

OUTPUT = (800, 600)
DRAG = (-120, -150)  # the bottom right corner, moved up and left
SOCKET = "wayland-quorvane"
BACKGROUND = (0x20, 0x40, 0x60)  # the desktop's colour


def start_weston(session, backend):
    """weston with its desktop shell on `backend`, its debug interface on."""
    config = os.path.join(session.runtime, "weston.ini")
    with open(config, "w") as ini:
        ini.write(textwrap.dedent("""\
            [core]
            idle-time=0

            [shell]
            startup-animation=none
            panel-position=none
            background-image=
            background-color=0xff%02x%02x%02x
            """ % BACKGROUND))
    session.start(["weston", f"--backend={backend}", "--use-pixman", f"--width={OUTPUT[0]}",
                   f"--height={OUTPUT[1]}", f"--socket={SOCKET}", f"--config={config}", "--debug"], log="weston")
    wait_for("weston's socket", lambda: os.path.exists(os.path.join(session.runtime, SOCKET)))
    session.wayland = dict(session.env, WAYLAND_DISPLAY=SOCKET)
    session.wayland.pop("DISPLAY", None)


class View:
    """The program's toplevel as weston's scene graph shows it."""

    PATTERN = re.compile(r"View \d+ \(role (\S+), PID (\d+), surface ID \d+, top-level window 'Form1' of quorvane"
                         r"[^\n]*\n\s+position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\n"
                         r"(?:\s+\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\])?")

    def __init__(self, match):
        self.role, self.pid = match.group(1), int(match.group(2))
        x, y, right, bottom = (int(match.group(i)) for i in range(3, 7))
        self.box = (x, y, right - x, bottom - y)
        self.opaque = None
        if match.group(7) is not None:
            ox, oy, oright, obottom = (int(match.group(i)) for i in range(7, 11))
            self.opaque = (ox, oy, oright - ox, obottom - oy)

    @property
    def size(self):
        return self.box[2:]


def views(session):
    graph = session.run(["weston-debug", "scene-graph"], env=session.wayland).stdout
    return [View(m) for m in View.PATTERN.finditer(graph)]


def wait_for_view(session, what, test):
    seen = []

    def probe():
        seen[:] = views(session)
        return next((v for v in seen if test(v)), None)
    try:
        return wait_for(what, probe)
    except Failure:
        raise Failure(f"timed out waiting for {what}; weston shows {[(v.role, v.pid, v.box) for v in seen]}") from None


def form_scroll_bars(form):
    """The window's own scroll bars, showing or not: those in its accessible
    tree outside its text boxes (the memo's are the memo's own)."""
    pyatspi = form.pyatspi

    def bars(node):
        for child in (node.getChildAtIndex(i) for i in range(node.childCount)):
            if child is None or child.getRole() == pyatspi.ROLE_TEXT:
                continue
            if child.getRole() == pyatspi.ROLE_SCROLL_BAR:
                yield child
            else:
                yield from bars(child)
    found = list(bars(form.frame))
    if len(found) != 2:
        raise Failure(f"the window has {len(found)} scroll bars of its own on the accessibility bus, not 2")
    return [b.getState().contains(pyatspi.STATE_SHOWING) for b in found]


def png_pixels(path, rows):
    """(width, height, pixel) of an 8-bit RGB or RGBA PNG; pixel(x, y) is (r, g, b), for y < rows."""
    with open(path, "rb") as png:
        data = png.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is not a PNG")
    at, packed, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure(f"the screenshot is a PNG of a kind not read here: {header}")
    step = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(packed), width * step
    lines, previous = [], bytearray(stride)
    for y in range(min(rows, height)):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up, corner = previous[i], previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        lines.append(line)
        previous = line
    return width, height, lambda x, y: tuple(lines[y][x * step:x * step + 3])


def screenshot(session, view):
    """weston's screenshooter: the window painted in its place, kept where asked."""
    folder = os.path.join(session.runtime, "screenshots")
    os.makedirs(folder)
    shot = session.run(["weston-screenshooter"], cwd=folder, env=session.wayland)
    taken = glob.glob(os.path.join(folder, "*.png"))
    if shot.returncode != 0 or not taken:
        raise Failure(f"weston-screenshooter took no screenshot: {shot.stdout}{shot.stderr}")
    x, y, width, height = view.opaque or view.box
    size = png_pixels(taken[0], 1)[:2]
    if size != OUTPUT:
        raise Failure(f"the screenshot is {size[0]}x{size[1]}, not the output's {OUTPUT[0]}x{OUTPUT[1]}")
    _, _, pixel = png_pixels(taken[0], y + height)
    # The content's corners are the window's colour; beside the window is the desktop's.
    inside = {pixel(x + 2, y + 2), pixel(x + width - 3, y + height - 3)}
    left, top, outer_width, _ = view.box
    beside = pixel(left - 1, top) if left > 0 else pixel(left + outer_width, top)
    if len(inside) != 1 or beside != BACKGROUND or BACKGROUND in inside:
        raise Failure(f"the screenshot does not show the window where weston placed it: "
                      f"content corners {inside}, beside it {beside}")
    keep = os.environ.get("QUORVANE_SCREENSHOT_DIR")
    if keep:
        os.makedirs(keep, exist_ok=True)
        shutil.copy(taken[0], os.path.join(keep, "wayland.png"))
    print(f"screenshot: the window painted at {view.box[0]},{view.box[1]}, its content {inside.pop()}"
          + (f", kept in {keep}/wayland.png" if keep else ""))


def start_on_wayland(session, program):
    """The program with Wayland alone: no X display to turn to."""
    return start_program(session, program, {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": SOCKET},
                         unset=["DISPLAY"])


def headless(session, program):
    session.env.pop("DISPLAY", None)
    pyatspi = start_buses(session)
    start_weston(session, "headless-backend.so")
    app = start_on_wayland(session, program)
    view = wait_for_view(session, "the program's window in weston", lambda v: v.pid == app.pid)
    if view.role != "xdg_toplevel":
        raise Failure(f"the window is a {view.role} in weston, not an xdg-shell toplevel of its own")
    view = wait_for_view(session, f"the window at its design size {DESIGN_SIZE}",
                         lambda v: v.pid == app.pid and v.size == DESIGN_SIZE)
    form = Form(pyatspi)
    content = form.extents(form.frame)[2:]
    if not (content[0] <= DESIGN_SIZE[0] and content[1] < DESIGN_SIZE[1]):
        raise Failure(f"the content, {content}, does not leave Qt's frame room within {DESIGN_SIZE}")
    print(f"weston shows an xdg-shell toplevel of the program, outer size {view.size[0]}x{view.size[1]}"
          f" with Qt's frame; the content is {content[0]}x{content[1]} (opaque region {view.opaque});"
          f" placed by weston at {view.box[0]},{view.box[1]}: a Wayland client cannot centre its window")
    if any(form_scroll_bars(form)):
        raise Failure("scroll bars show at the design size")

    for character, lines in ((FOUND[0], [FOUND[1]]), (MISSING, NOT_FOUND_LINES)):
        print(f"{character}, set and pressed through AT-SPI: the screen reader reads "
              f"{form.query(character, lines)!r}")
    screenshot(session, view)


def watch_protocol(session):
    """weston's protocol stream from now on: a function that reads what it has logged so far."""
    path = os.path.join(session.runtime, "protocol.log")
    with open(path, "wb") as out:
        session.start(["weston-debug", "proto"], env=session.wayland, stdout=out, stderr=subprocess.STDOUT)

    def logged():
        with open(path, errors="replace") as log:
            return log.read()
    # Subscribed once the stream shows a client that connected after it.
    wait_for("weston's protocol stream",
             lambda: views(session) is not None and 'subscribe("scene-graph"' in logged())
    return logged


def resize(session, program):
    start_display(session)
    pyatspi = start_buses(session)
    start_weston(session, "x11-backend.so")
    # weston's output window is alone on the X server, at its top left.
    app = start_on_wayland(session, program)
    view = wait_for_view(session, f"the window at its design size {DESIGN_SIZE}",
                         lambda v: v.pid == app.pid and v.size == DESIGN_SIZE)
    form = Form(pyatspi)
    x, y, width, height = view.box
    corner = (x + width - 2, y + height - 2)  # on the edge of Qt's frame
    logged = watch_protocol(session)
    # weston's X11 backend takes the pointer's place from the X server's enter
    # event into its window and adds up the motions from there. The pointer
    # starts in the middle of the screen, where weston's window maps under it,
    # and weston does not always take that first place: its pointer then stays
    # at 0,0, and the press lands on the desktop. Leaving its window and
    # entering it again at the corner tells it where the pointer is.
    session.run(["xdotool", "mousemove", str(OUTPUT[0] + 10), str(OUTPUT[1] + 10),
                 "mousemove", *map(str, corner)])
    # weston drags the corner only once it has started the resize that the
    # program asks for when the button goes down there; motions before that
    # move only the pointer. It tells its shell when it has: grab_cursor.
    session.run(["xdotool", "mousedown", "1"])
    try:
        try:
            wait_for("weston to start resizing the window", lambda: ".grab_cursor(" in logged(), timeout=10)
        except Failure:
            seen = [line.split("] ", 1)[-1] for line in logged().splitlines()
                    if re.search(r"wl_pointer@\d+\.(enter|button)|xdg_toplevel@\d+\.resize", line)]
            raise Failure("weston started no resize on the press at the window's corner; the pointer's enter and"
                          " button events and the resize requests that weston logged: "
                          + ("; ".join(seen) or "none")) from None
        steps = 10
        for k in range(1, steps + 1):
            session.run(["xdotool", "mousemove", str(corner[0] + DRAG[0] * k // steps),
                         str(corner[1] + DRAG[1] * k // steps)])
        smaller = (DESIGN_SIZE[0] + DRAG[0], DESIGN_SIZE[1] + DRAG[1])
        view = wait_for_view(session, f"the window dragged to {smaller}",
                             lambda v: v.pid == app.pid and v.size == smaller)
    finally:
        session.run(["xdotool", "mouseup", "1"])
    try:
        wait_for("both scroll bars showing", lambda: all(form_scroll_bars(form)), timeout=5)
    except Failure:
        raise Failure(f"dragged to {smaller}, the window shows scroll bars {form_scroll_bars(form)}") from None
    content = form.extents(form.frame)[2:]
    print(f"dragged smaller through weston to {smaller[0]}x{smaller[1]} (content {content[0]}x{content[1]}):"
          f" both scroll bars show")

    # The close button, at the right of Qt's title bar.
    x, y, width, height = view.box
    title = (view.opaque[1] - y) if view.opaque else 30
    session.run(["xdotool", "mousemove", str(x + width - title // 2 - 2), str(y + title // 2), "click", "1"])
    try:
        code = app.wait(timeout=10 * TIMEOUT_SCALE)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end when the close button of its frame was clicked")
    if code != 0:
        raise Failure(f"the program ended with exit code {code}")
    print("the close button of Qt's frame ended the program with exit code 0")


CASES = {"headless": headless, "resize": resize}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        sys.exit(__doc__)
    name, program = sys.argv[1], os.path.abspath(sys.argv[2])
    require_accessibility()
    require([("weston", "weston"), ("weston-debug", "weston"), ("weston-screenshooter", "weston")])
    if qt_plugin("platforms", "libqwayland-generic.so") is False:
        skip("Qt 6 has no Wayland platform plugin (Debian: qt6-wayland)")
    if run_test(f"wayland-{name}", lambda session: CASES[name](session, program)):
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
