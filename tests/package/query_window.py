# SPDX-License-Identifier: MIT
"""One query in the window of an installed program, as a screen reader sees it.

Starts a private Xvfb display, a session bus and the accessibility bus, then
PROGRAM from the current directory with the environment it was given (HOME
included); puts 好 in the window's edit box and presses 查询 through the
accessibility interface (AT-SPI), and waits for the window to show 47447.
Every process it starts is ended, and the runtime folder it makes under TMPDIR
is removed.

Usage: query_window.py PROGRAM
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
CHARACTER, CODE = "好", "47447"
BUTTON = "查询"


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=20.0):
    """probe() until it returns something true; that value, or Failure."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.1)


class Processes:
    """The processes started, each in a process group of its own, ended in
    reverse order; daemons known by their pid only are ended too."""

    def __init__(self, env):
        self.env = env
        self.groups = []
        self.pids = []

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, start_new_session=True, **kwargs)
        self.groups.append(process)
        return process

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=20)

    def close(self):
        for process in reversed(self.groups):
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(process.pid, sig)
                except ProcessLookupError:
                    break
                try:
                    process.wait(timeout=5)
                    break
                except subprocess.TimeoutExpired:
                    pass
        for pid in self.pids:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass


def start_display(processes, log):
    read_end, write_end = os.pipe()
    processes.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                    pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number:
        raise Failure("Xvfb did not start")
    processes.env["DISPLAY"] = f":{number}"


def start_buses(processes):
    launched = processes.run(["dbus-launch", "--sh-syntax"])
    address = re.search(r"DBUS_SESSION_BUS_ADDRESS='([^']*)'", launched.stdout)
    pid = re.search(r"DBUS_SESSION_BUS_PID=(\d+)", launched.stdout)
    if not address or not pid:
        raise Failure(f"dbus-launch gave no bus: {launched.stdout} {launched.stderr}")
    processes.pids.append(int(pid.group(1)))
    processes.env["DBUS_SESSION_BUS_ADDRESS"] = address.group(1)
    processes.start([BUS_LAUNCHER, "--launch-immediately"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the accessibility bus", lambda: processes.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"]).returncode == 0)


def accessibles(root, depth=0):
    yield root
    if depth < 10:
        for i in range(root.childCount):
            child = root.getChildAtIndex(i)
            if child is not None:
                yield from accessibles(child, depth + 1)


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, text.characterCount)


def query(pyatspi, program):
    desktop = pyatspi.Registry.getDesktop(0)
    name = os.path.basename(program)
    application = wait_for(f"{name} on the accessibility bus", lambda: next(
        (a for a in (desktop.getChildAtIndex(i) for i in range(desktop.childCount))
         if a is not None and a.name == name), None))

    def find(what, test):
        return wait_for(what, lambda: next((a for a in accessibles(application) if test(a)), None))

    def shows_code(a):
        return a.getRole() != pyatspi.ROLE_TEXT and CODE in (a.name, text_of(a))

    entry = find("the edit box", lambda a: a.getRole() == pyatspi.ROLE_TEXT
                 and a.getState().contains(pyatspi.STATE_EDITABLE)
                 and not a.getState().contains(pyatspi.STATE_MULTI_LINE))
    button = find(f"the button {BUTTON}", lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == BUTTON)
    if any(shows_code(a) for a in accessibles(application)):
        raise Failure(f"the window shows {CODE} before the query")

    entry.queryEditableText().setTextContents(CHARACTER)
    wait_for(f"{CHARACTER} in the edit box", lambda: text_of(entry) == CHARACTER, timeout=5)
    actions = button.queryAction()
    press = next((i for i in range(actions.nActions) if actions.getName(i) in ("press", "click")), 0)
    actions.doAction(press)
    try:
        shown = find(f"the code {CODE}", shows_code)
    except Failure as failure:
        labels = [a.name for a in accessibles(application) if a.getRole() == pyatspi.ROLE_LABEL]
        raise Failure(f"{failure}; the labels read {labels}") from None
    print(f"{CHARACTER}: the window shows {shown.name or text_of(shown)!r} ({shown.getRoleName()})")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = sys.argv[1]
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "DBUS_", "AT_SPI", "DISPLAY", "WAYLAND"))}
    runtime = tempfile.mkdtemp(prefix="quorvane-package-")
    os.chmod(runtime, 0o700)
    env["XDG_RUNTIME_DIR"] = runtime
    processes = Processes(env)
    app = None
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(Failure("the query took too long")))
    signal.alarm(120)
    # Ended from outside (a stopped test run): the processes are ended still.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        with open(os.path.join(runtime, "Xvfb.log"), "wb") as log:
            start_display(processes, log)
        start_buses(processes)
        os.environ.update({k: env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        import pyatspi  # reads the buses from the environment

        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        app = processes.start([program], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        query(pyatspi, program)
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        if app is not None:
            print(f"{program} {'is still running' if app.poll() is None else f'ended with {app.returncode}'}")
            if app.poll() is None:
                os.killpg(app.pid, signal.SIGTERM)
            output = app.communicate(timeout=10)[0].decode(errors="replace")
            print(f"its output:\n{output}" if output else "it wrote nothing")
        with open(os.path.join(runtime, "Xvfb.log"), errors="replace") as log:
            print(f"Xvfb's log:\n{log.read()}")
        return 1
    finally:
        signal.alarm(0)
        processes.close()
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
