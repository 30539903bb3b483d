# SPDX-License-Identifier: MIT
"""One query in the window of an installed program, as a screen reader sees it.

Starts a private Xvfb display, a session bus and the accessibility bus, then
PROGRAM from the user's home directory (HOME, as it was given); puts
CHARACTER (好 where none is given) in the window's edit box and presses 查询
through the accessibility interface (AT-SPI), and waits for the window to
show CODE (47447, the shipped table's). Every process it starts is ended, and
the runtime folder it makes under TMPDIR is removed.

Usage: query_window.py PROGRAM [CHARACTER CODE]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import desktop  # noqa: E402


def main():
    if len(sys.argv) not in (2, 4):
        sys.exit(__doc__)
    program = sys.argv[1]
    character, code = sys.argv[2:] or desktop.FOUND
    home = os.environ["HOME"]

    def body(session):
        desktop.start_display(session)
        pyatspi = desktop.start_buses(session)
        # The user's own home, not the session's private one.
        env = dict(session.env, HOME=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        for variable in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            env.pop(variable, None)
        session.app = session.start([program], log="quorvane", cwd=home, env=env)
        form = desktop.Form(pyatspi)
        if form.result.name:
            raise desktop.Failure(f"the window shows {form.result.name!r} before the query")
        print(f"{character}: the window shows {form.query(character, [code])!r}")

    return desktop.run_test("package", body, seconds=120)


if __name__ == "__main__":
    sys.exit(main())
