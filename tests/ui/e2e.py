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
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
from desktop import (DESIGN_SIZE, FOUND, MISSING, NOT_FOUND_LINES, SCREEN, TIMEOUT_SCALE, Failure,  # noqa: E402
                     Form, bind_keys, click, close_window, require_accessibility, run_test, start_buses,
                     start_display, start_program, wait_for, window_geometry, x_window)


def test(session, program):
    start_display(session)
    bind_keys(session.env["DISPLAY"], [FOUND[0], MISSING])
    pyatspi = start_buses(session)
    app = start_program(session, program)

    started = time.monotonic()
    window = x_window(session, app)
    x, y, width, height = window_geometry(session, window)
    print(f"window at {x},{y}, {width}x{height}, shown after {time.monotonic() - started:.1f} s")
    if (width, height) != DESIGN_SIZE:
        raise Failure(f"window is {width}x{height}, not its design size {DESIGN_SIZE[0]}x{DESIGN_SIZE[1]}")
    if (x, y) != ((SCREEN[0] - width) // 2, (SCREEN[1] - height) // 2):
        raise Failure(f"window at {x},{y} is not centred on the {SCREEN[0]}x{SCREEN[1]} screen")

    form = Form(pyatspi)

    def query(character, select_first):
        if select_first:
            click(session, form.centre(form.entry))
        # Keys go where the focus is once the program has seen it move.
        wait_for("the focus in the edit box", form.entry_focused, timeout=5)
        if select_first:
            session.run(["xdotool", "key", "ctrl+a"])
        session.run(["xdotool", "type", "--delay", "100", character])
        form.wait_for_entry(character)
        click(session, form.centre(form.button))

    # The edit box has the focus at the start: just type.
    session.run(["xdotool", "windowfocus", "--sync", window])
    character, code = FOUND
    query(character, select_first=False)
    print(f"{character}: the screen reader reads {form.wait_for_answer(character, [code])!r}")

    query(MISSING, select_first=True)
    print(f"{MISSING}: the screen reader reads {form.wait_for_answer(MISSING, NOT_FOUND_LINES)!r}")

    close_window(session.env["DISPLAY"], window)
    try:
        code = app.wait(timeout=10 * TIMEOUT_SCALE)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end when its window was closed")
    if code != 0:
        raise Failure(f"the program ended with exit code {code}")
    print("closing the window ended the program with exit code 0")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    require_accessibility()
    if run_test("e2e", lambda session: test(session, program)):
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
