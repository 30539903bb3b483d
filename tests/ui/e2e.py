# SPDX-License-Identifier: MIT
"""The built program as a person meets it, on a private X server.

Starts Xvfb, a session bus and the accessibility bus, then the program from
another working directory; checks that its window is centred; types a
character, clicks 查询 and reads the result the way a screen reader does
(AT-SPI); does the same for a character the code table lacks; closes the
window and expects exit code 0. Every process it starts is ended.

Usage: e2e.py PATH/TO/quorvane
Exits 77 (skipped) where Xvfb, xdotool, dbus-launch or the accessibility
stack (at-spi2-core, python3-pyatspi) is missing.
"""
import contextlib
import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1280, 1024)
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
FOUND = ("好", "47447")
MISSING = "癋"  # in code page 936, without a code in Unihan
NOT_FOUND_LINES = ["没有这个字", "请等待更新"]
# Every wait is this many times longer where the program runs slower, as
# under the sanitizers: QUORVANE_TIMEOUT_SCALE=4.
TIMEOUT_SCALE = float(os.environ.get("QUORVANE_TIMEOUT_SCALE", "1"))


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=15.0, interval=0.1):
    """probe() until it returns something true; that value, or Failure."""
    deadline = time.monotonic() + timeout * TIMEOUT_SCALE
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(interval)


class Session:
    """The processes started, ended in reverse order however the test ends."""

    def __init__(self):
        self.processes = []  # (Popen, whole process group?)
        self.pids = []       # daemons known only by their pid
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "AT_SPI"))}
        self.runtime = tempfile.mkdtemp(prefix="quorvane-e2e-")
        os.chmod(self.runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = self.runtime

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def run(self, args, timeout=10):
        return subprocess.run(args, env=self.env, capture_output=True, text=True,
                              timeout=timeout * TIMEOUT_SCALE)

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait(timeout=5)
        for pid in self.pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.runtime, ignore_errors=True)


def start_display(session):
    read_end, write_end = os.pipe()
    session.xvfb_log = os.path.join(session.runtime, "Xvfb.log")
    with open(session.xvfb_log, "wb") as log:
        session.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
                       "-nolisten", "tcp"], pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise Failure("Xvfb did not start")
    session.env["DISPLAY"] = f":{number}"


def start_buses(session):
    launched = session.run(["dbus-launch", "--sh-syntax"])
    address = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", launched.stdout)
    pid = re.search(r"DBUS_SESSION_BUS_PID=(\d+)", launched.stdout)
    if not address or not pid:
        raise Failure(f"dbus-launch gave no bus: {launched.stdout} {launched.stderr}")
    session.pids.append(int(pid.group(1)))
    session.env["DBUS_SESSION_BUS_ADDRESS"] = address.group(1)
    session.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL,
                  stderr=subprocess.DEVNULL)
    wait_for("the accessibility bus", lambda: session.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"]).returncode == 0)


def window_geometry(session, window):
    shell = session.run(["xdotool", "getwindowgeometry", "--shell", window]).stdout
    values = dict(line.split("=", 1) for line in shell.split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def x11():
    """Xlib through ctypes, with the signatures of the calls made here."""
    lib = ctypes.CDLL("libX11.so.6")
    display, int_p = ctypes.c_void_p, ctypes.POINTER(ctypes.c_int)
    for name, result, args in (
            ("XOpenDisplay", display, [ctypes.c_char_p]),
            ("XCloseDisplay", ctypes.c_int, [display]),
            ("XFlush", ctypes.c_int, [display]),
            ("XSync", ctypes.c_int, [display, ctypes.c_int]),
            ("XFree", ctypes.c_int, [ctypes.c_void_p]),
            ("XInternAtom", ctypes.c_ulong, [display, ctypes.c_char_p, ctypes.c_int]),
            ("XSendEvent", ctypes.c_int, [display, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]),
            ("XDisplayKeycodes", ctypes.c_int, [display, int_p, int_p]),
            ("XGetKeyboardMapping", ctypes.POINTER(ctypes.c_ulong), [display, ctypes.c_ubyte, ctypes.c_int, int_p]),
            ("XChangeKeyboardMapping", ctypes.c_int,
             [display, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong), ctypes.c_int])):
        function = getattr(lib, name)
        function.restype, function.argtypes = result, args
    return lib


@contextlib.contextmanager
def connected(display, why):
    """An Xlib connection to `display`, closed afterwards."""
    lib = x11()
    connection = lib.XOpenDisplay(display.encode())
    if not connection:
        raise Failure(f"cannot open the display to {why}")
    try:
        yield lib, connection
    finally:
        lib.XCloseDisplay(connection)


def close_window(display, window):
    """Asks the window to close as a window manager's close button does."""

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    with connected(display, "close the window") as (lib, connection):
        event = Event()
        event.client.type = 33  # ClientMessage
        event.client.window = int(window)
        event.client.message_type = lib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = lib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
        event.client.data[1] = 0  # CurrentTime
        lib.XSendEvent(connection, int(window), 0, 0, ctypes.byref(event))
        lib.XFlush(connection)


def bind_keys(display, characters):
    """Gives each character a key of its own in the X server's keyboard map.

    xdotool types a character that has no key by binding one for a moment,
    typing it and taking the binding back; the program may look the key up
    after the binding is gone, and the character is lost. Bound here, before
    the program starts, the keys are there for good, and xdotool uses them.
    """
    with connected(display, "bind keys") as (lib, connection):
        low, high = ctypes.c_int(), ctypes.c_int()
        lib.XDisplayKeycodes(connection, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        per_key = ctypes.c_int()
        mapping = lib.XGetKeyboardMapping(connection, low.value, count, ctypes.byref(per_key))
        free = [low.value + k for k in range(count)
                if not any(mapping[k * per_key.value + i] for i in range(per_key.value))]
        lib.XFree(mapping)
        if len(free) < len(characters):
            raise Failure("the keyboard map has no free keys to bind")
        for keycode, character in zip(reversed(free), characters):
            keysym = (ctypes.c_ulong * 1)(0x01000000 | ord(character))  # a Unicode keysym
            lib.XChangeKeyboardMapping(connection, keycode, 1, keysym, 1)
        lib.XSync(connection, 0)


def accessibles(root, depth=0):
    yield root
    if depth < 8:
        for i in range(root.childCount):
            child = root.getChildAtIndex(i)
            if child is not None:
                yield from accessibles(child, depth + 1)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    for tool in ("Xvfb", "xdotool", "dbus-launch", "dbus-send"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (Debian: xvfb, xdotool, dbus-x11, dbus)")
    if not os.access(BUS_LAUNCHER, os.X_OK):
        skip(f"{BUS_LAUNCHER} is not installed (Debian: at-spi2-core)")
    try:
        import pyatspi  # noqa: F401  (imported for real below, once the buses exist)
    except ImportError:
        skip("pyatspi is not installed (Debian: python3-pyatspi)")

    session = Session()
    app = None
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(Failure("the test took too long")))
    signal.alarm(150)
    try:
        start_display(session)
        bind_keys(session.env["DISPLAY"], [FOUND[0], MISSING])
        start_buses(session)
        # The accessibility library reads the buses from the environment.
        os.environ.update({k: session.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi

        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        elsewhere = tempfile.mkdtemp(dir=session.runtime)
        app = session.start([program], cwd=elsewhere, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

        started = time.monotonic()
        window = wait_for("the window", lambda: session.run(
            ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.pid), "--name", "^Form1$"]
        ).stdout.split()[:1])[0]
        x, y, width, height = window_geometry(session, window)
        print(f"window at {x},{y}, {width}x{height}, shown after {time.monotonic() - started:.1f} s")
        if (width, height) != (310, 380):
            raise Failure(f"window is {width}x{height}, not 310x380")
        if (x, y) != ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2):
            raise Failure(f"window at {x},{y} is not centred on the {SCREEN[0]}x{SCREEN[1]} screen")

        desktop = pyatspi.Registry.getDesktop(0)
        application = wait_for("the program on the accessibility bus", lambda: next(
            (a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
             if a is not None and a.name == "quorvane"), None))

        def find(what, test):
            return wait_for(what, lambda: next((a for a in accessibles(application) if test(a)), None))

        def extents(accessible):
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return (box.x, box.y, box.width, box.height)

        find("the window, named Form1", lambda a: a.getRole() == pyatspi.ROLE_FRAME and a.name == "Form1")
        button = find("the button 查询", lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "查询")
        bx, by, bw, bh = extents(button)
        result_box = (x + 152, y + 152, 129, 41)
        result = find("the result label",
                      lambda a: a.getRole() == pyatspi.ROLE_LABEL and extents(a) == result_box)
        entry = find("the edit box", lambda a: a.getRole() == pyatspi.ROLE_TEXT and extents(a) == (x + 152, y + 77, 57, 21))

        def entry_text():
            text = entry.queryText()
            return text.getText(0, text.characterCount)

        def focused():
            return entry.getState().contains(pyatspi.STATE_FOCUSED)

        def query(character, select_first):
            if select_first:
                session.run(["xdotool", "mousemove", str(x + 180), str(y + 87), "click", "1"])
            # Keys go where the focus is once the program has seen it move.
            wait_for("the focus in the edit box", focused, timeout=5)
            if select_first:
                session.run(["xdotool", "key", "ctrl+a"])
            session.run(["xdotool", "type", "--delay", "100", character])
            try:
                wait_for(f"{character} in the edit box", lambda: entry_text() == character, timeout=5)
            except Failure as failure:
                raise Failure(f"{failure}; it holds {entry_text()!r}") from None
            session.run(["xdotool", "mousemove", str(bx + bw // 2), str(by + bh // 2), "click", "1"])

        # The edit box has the focus at the start: just type.
        session.run(["xdotool", "windowfocus", "--sync", window])
        character, code = FOUND
        query(character, select_first=False)
        heard = wait_for(f"the code of {character}", lambda: result.name == code and result.name, timeout=5)
        print(f"{character}: the screen reader reads {heard!r}")

        query(MISSING, select_first=True)
        heard = wait_for(f"the not-found text for {MISSING}",
                         lambda: result.name.splitlines() == NOT_FOUND_LINES and result.name, timeout=5)
        print(f"{MISSING}: the screen reader reads {heard!r}")

        close_window(session.env["DISPLAY"], window)
        try:
            code = app.wait(timeout=10 * TIMEOUT_SCALE)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end when its window was closed")
        if code != 0:
            raise Failure(f"the program ended with exit code {code}: {app.stdout.read().decode(errors='replace')}")
        print("closing the window ended the program with exit code 0")
    except (Failure, subprocess.TimeoutExpired) as failure:
        print(f"FAILED: {failure}")
        if app is not None:
            print(f"the program {'is still running' if app.poll() is None else f'ended with {app.returncode}'}")
            windows = session.run(["xdotool", "search", "--name", "."]).stdout.split()
            for w in windows:
                print(f"  window {w}: {session.run(['xdotool', 'getwindowname', w]).stdout.strip()!r}")
            if app.poll() is None:
                os.killpg(app.pid, signal.SIGTERM)
            output = app.communicate(timeout=10)[0].decode(errors="replace")
            print(f"its output:\n{output}" if output else "it wrote nothing")
            xvfb = session.processes[0]
            print(f"Xvfb on {session.env.get('DISPLAY')} "
                  f"{'is still running' if xvfb.poll() is None else f'ended with {xvfb.returncode}'}; its log:")
            with open(session.xvfb_log, errors="replace") as log:
                print(log.read())
        return 1
    finally:
        signal.alarm(0)
        session.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
