# SPDX-License-Identifier: MIT
"""What the end-to-end tests share: a private desktop to run the program on.

A Session keeps every process it starts and ends them all, in reverse order,
however the test ends. On it: a private X server (start_display), a session
bus with the accessibility bus (start_buses), the program itself
(start_program), and the program's window as a screen reader sees it (Form).
Xlib is reached through ctypes for the few calls xdotool has no command for.
The window as designed (DESIGN) is read from ui/Unit1.ui by the reader that
makes the form (tools/make_form.py).
"""
import contextlib
import ctypes
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCES, "tools"))
import make_form  # noqa: E402

SKIP = 77
SCREEN = (1280, 1024)
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
FOUND = ("好", "47447")
MISSING = "癋"  # in code page 936, without a code in Unihan
NOT_FOUND_LINES = ["没有这个字", "请等待更新"]
# The main window as designed: its size (the outer size), and where each
# control is in its content, by name.
DESIGN = make_form.read_form(os.path.join(SOURCES, "ui", "Unit1.ui"))
DESIGN_SIZE = DESIGN.top.bounds[2:]
BOXES = {control.name: control.bounds for control in DESIGN.controls}
# Every wait is this many times longer where the program runs slower, as
# under the sanitizers: QUORVANE_TIMEOUT_SCALE=4.
TIMEOUT_SCALE = float(os.environ.get("QUORVANE_TIMEOUT_SCALE", "1"))
# What a desktop session may have set that would reach the program or the
# tools started here and tie them to that session instead of this one.
INHERITED = ("QT_", "DBUS_", "AT_SPI", "XMODIFIERS", "GTK_IM_MODULE", "CLUTTER_IM_MODULE", "SDL_IM_MODULE",
             "IBUS_", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP")


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


def require(tools):
    """Skips unless every (command, Debian package) is there."""
    for tool, package in tools:
        if not (shutil.which(tool) if "/" not in tool else os.access(tool, os.X_OK)):
            skip(f"{tool} is not installed (Debian: {package})")


def require_accessibility():
    require([("Xvfb", "xvfb"), ("xdotool", "xdotool"), ("dbus-launch", "dbus-x11"), ("dbus-send", "dbus"),
             (BUS_LAUNCHER, "at-spi2-core")])
    try:
        import pyatspi  # noqa: F401  (imported for real once the buses exist)
    except ImportError:
        skip("pyatspi is not installed (Debian: python3-pyatspi)")


def qt_plugin(kind, name):
    """Whether Qt's plugin folder holds the plugin kind/name; None where the folder is unknown."""
    folders = [p for p in os.environ.get("QT_PLUGIN_PATH", "").split(os.pathsep) if p]
    try:
        folders.append(subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
                                      text=True, timeout=10).stdout.strip())
    except (OSError, subprocess.TimeoutExpired):
        pass
    folders = [f for f in folders if os.path.isdir(f)]
    if not folders:
        return None
    return any(os.path.exists(os.path.join(f, kind, name)) for f in folders)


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


def time_limit(seconds):
    """Failure once `seconds` have gone by (scaled), wherever the test is."""
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(Failure("the test took too long")))
    signal.alarm(int(seconds * TIMEOUT_SCALE))


class Session:
    """The processes started, ended in reverse order however the test ends.

    Its runtime folder is private, and so is its home: configuration, data
    and caches that the tools write go there and are removed with it.
    """

    def __init__(self, name):
        self.processes = []  # Popen, each the leader of a process group
        self.pids = []       # daemons known only by their pid
        self.logs = {}       # name: file
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(INHERITED)}
        self.runtime = tempfile.mkdtemp(prefix=f"quorvane-{name}-")
        os.chmod(self.runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.home = os.path.join(self.runtime, "home")
        for variable, folder in (("HOME", ""), ("XDG_CONFIG_HOME", ".config"), ("XDG_DATA_HOME", ".local/share"),
                                 ("XDG_CACHE_HOME", ".cache"), ("XDG_STATE_HOME", ".local/state")):
            self.env[variable] = os.path.join(self.home, folder)
            os.makedirs(self.env[variable], exist_ok=True)

    def start(self, args, log=None, **kwargs):
        """Starts args in a process group of its own; output to log, if named."""
        if log:
            path = self.logs[log] = os.path.join(self.runtime, f"{log}.log")
            with open(path, "wb") as out:
                kwargs.setdefault("stdout", out)
                kwargs.setdefault("stderr", subprocess.STDOUT)
                process = subprocess.Popen(args, env=kwargs.pop("env", self.env), start_new_session=True, **kwargs)
        else:
            process = subprocess.Popen(args, env=kwargs.pop("env", self.env), start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def run(self, args, timeout=10, **kwargs):
        return subprocess.run(args, env=kwargs.pop("env", self.env), capture_output=True, text=True,
                              timeout=timeout * TIMEOUT_SCALE, **kwargs)

    def log(self, name):
        with open(self.logs[name], errors="replace") as log:
            return log.read()

    def close(self):
        for process in reversed(self.processes):
            end_group(process)
        for pid in self.pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(self.runtime, ignore_errors=True)


def group_members(group):
    """The pids of the live processes (not zombies) in process group `group`."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == group and fields[0] != "Z":
            members.append(int(entry))
    return members


def end_group(process):
    """Ends the process and what it started in its group, and waits until all are gone.

    A daemon's children (an input method's engine) may still write to the
    session's folders on their way out: the folders are removed only after.
    """
    for sig in (signal.SIGTERM, signal.SIGKILL):
        process.poll()
        if not group_members(process.pid):
            break
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            process.poll()
            if not group_members(process.pid):
                break
            time.sleep(0.05)
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        pass


def start_display(session):
    """A private X server, on a display number picked at random.

    -noreset: an X server resets when its last client leaves, and a client
    that connects while it does is turned away. A tool that connects, does
    one thing and leaves (binding keys, say) just before the program starts
    would make the program fail to reach its display now and then.

    The number is not the lowest free one, which every other run of these
    tests on the machine would pick too: two servers that start on one
    number at once cut each other off.
    """
    for _ in range(20):
        number = random.randrange(100, 30000)
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        read_end, write_end = os.pipe()
        xvfb = session.start(["Xvfb", f":{number}", "-displayfd", str(write_end), "-screen", "0",
                              f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp", "-noreset"],
                             log="Xvfb", pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            ready = numbers.readline().strip()
        if ready:
            session.xvfb = xvfb
            session.env["DISPLAY"] = f":{ready}"
            return
        xvfb.wait(timeout=10)  # the number was taken after all: another one
    raise Failure("Xvfb did not start")


def start_buses(session):
    """A session bus and the accessibility bus; pyatspi, bound to them."""
    launched = session.run(["dbus-launch", "--sh-syntax"])
    address = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", launched.stdout)
    pid = re.search(r"DBUS_SESSION_BUS_PID=(\d+)", launched.stdout)
    if not address or not pid:
        raise Failure(f"dbus-launch gave no bus: {launched.stdout} {launched.stderr}")
    session.pids.append(int(pid.group(1)))
    session.env["DBUS_SESSION_BUS_ADDRESS"] = address.group(1)
    session.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the accessibility bus", lambda: session.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"]).returncode == 0)
    # The accessibility library reads the buses from the environment.
    for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
        if variable in session.env:
            os.environ[variable] = session.env[variable]
        else:
            os.environ.pop(variable, None)
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    import pyatspi
    return pyatspi


def bus_has(session, name):
    """Whether a process owns `name` on the session bus."""
    reply = session.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                         "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"])
    return reply.returncode == 0 and "boolean true" in reply.stdout


def code_in_table(program, character):
    """The code that the code table beside `program` gives `character`, whose
    row holds it in code page 936's bytes or else GB 18030's."""
    key = character.encode("gb18030")
    with open(os.path.join(os.path.dirname(program), "MB.ini"), "rb") as table:
        for line in table.read().splitlines():
            if line.partition(b"=")[0] == key:
                return line.partition(b"=")[2].decode("ascii")
    raise Failure(f"the code table beside {program} has no row for {character}")


def start_program(session, program, env=None, unset=()):
    """The program, from a working directory of its own, with its output kept."""
    environment = dict(session.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **(env or {}))
    for variable in unset:
        environment.pop(variable, None)
    elsewhere = tempfile.mkdtemp(dir=session.runtime)
    session.app = session.start([program], log="quorvane", cwd=elsewhere, env=environment)
    return session.app


def x_window(session, app):
    """The program's window on the X server, once it is shown."""
    return wait_for("the window", lambda: session.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(app.pid), "--name", "^Form1$"]
    ).stdout.split()[:1])[0]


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
            ("XGetSelectionOwner", ctypes.c_ulong, [display, ctypes.c_ulong]),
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


def selection_owner(display, selection):
    """The window owning the X selection (CLIPBOARD, PRIMARY), or 0."""
    with connected(display, "ask for the selection's owner") as (lib, connection):
        return lib.XGetSelectionOwner(connection, lib.XInternAtom(connection, selection.encode(), 0))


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


class Form:
    """The program's window as a screen reader finds it on the accessibility bus.

    Controls are told apart by their role and their place in the window's
    content, which is the same whether the window is on X or on Wayland, with
    a frame or without.
    """

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        desktop = pyatspi.Registry.getDesktop(0)
        self.application = wait_for("the program on the accessibility bus", lambda: next(
            (a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
             if a is not None and a.name == "quorvane"), None))
        self.frame = self.find("the window, named Form1",
                               lambda a: a.getRole() == pyatspi.ROLE_FRAME and a.name == "Form1")
        self.button = self.find("the button 查询",
                                lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == "查询")
        self.entry = self.control("the edit box", pyatspi.ROLE_TEXT, BOXES["d1"])
        self.result = self.control("the result label", pyatspi.ROLE_LABEL, BOXES["d2"])

    def find(self, what, test):
        return wait_for(what, lambda: next((a for a in accessibles(self.application) if test(a)), None))

    def extents(self, accessible):
        box = accessible.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)

    def in_content(self, accessible):
        """Its box, with the window's content's top left corner as 0,0."""
        x, y, width, height = self.extents(accessible)
        origin = self.extents(self.frame)
        return (x - origin[0], y - origin[1], width, height)

    def control(self, what, role, box):
        return self.find(what, lambda a: a.getRole() == role and self.in_content(a) == box)

    def centre(self, accessible):
        """The middle of it on the screen, as xdotool takes a place."""
        x, y, width, height = self.extents(accessible)
        return (str(x + width // 2), str(y + height // 2))

    def entry_text(self):
        text = self.entry.queryText()
        return text.getText(0, text.characterCount)

    def entry_focused(self):
        return self.entry.getState().contains(self.pyatspi.STATE_FOCUSED)

    def wait_for_entry(self, expected, why=""):
        try:
            wait_for(f"{expected!r} in the edit box{why}", lambda: self.entry_text() == expected, timeout=5)
        except Failure as failure:
            raise Failure(f"{failure}; it holds {self.entry_text()!r}") from None

    def query(self, character, lines):
        """Sets the edit box's text and presses 查询 through AT-SPI, as a screen
        reader's user would; what the result label reads once it reads `lines`."""
        if not self.entry.queryEditableText().setTextContents(character):
            raise Failure("the edit box refused its text through AT-SPI")
        self.wait_for_entry(character)
        action = self.button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in names:
            raise Failure(f"the button offers {names}, no Press")
        action.doAction(names.index("Press"))
        return self.wait_for_answer(character, lines)

    def wait_for_answer(self, character, lines):
        """What the result label reads once it reads `lines`."""
        return wait_for(f"the answer for {character}",
                        lambda: self.result.name.splitlines() == lines and self.result.name, timeout=5)


def click(session, place, button=1):
    session.run(["xdotool", "mousemove", *place, "click", str(button)])


def report(session, failure):
    """What a failed run saw: the program's state and output, the logs."""
    print(f"FAILED: {failure}")
    app = getattr(session, "app", None)
    if app is not None:
        print(f"the program {'is still running' if app.poll() is None else f'ended with {app.returncode}'}")
        if "DISPLAY" in session.env and shutil.which("xdotool"):
            for w in session.run(["xdotool", "search", "--name", "."]).stdout.split():
                print(f"  window {w}: {session.run(['xdotool', 'getwindowname', w]).stdout.strip()!r}")
        if app.poll() is None:
            os.killpg(app.pid, signal.SIGTERM)
            app.wait(timeout=10)
    for name in session.logs:
        print(f"--- {name}'s output:\n{session.log(name)}")
    xvfb = getattr(session, "xvfb", None)
    if xvfb is not None:
        print(f"Xvfb on {session.env.get('DISPLAY')} "
              f"{'is still running' if xvfb.poll() is None else f'ended with {xvfb.returncode}'}")


def run_test(name, body, seconds=150):
    """Runs body(session) on a fresh session; the exit status of the test."""
    session = Session(name)
    time_limit(seconds)
    try:
        body(session)
    except (Failure, subprocess.TimeoutExpired) as failure:
        report(session, failure)
        return 1
    finally:
        signal.alarm(0)
        session.close()
    return 0
