# SPDX-License-Identifier: MIT
"""Typing Chinese into the program through a real input method.

Starts Xvfb, a session bus, the accessibility bus and the input method's
daemon with a pinyin engine, configured in a private home, then the program
with the environment that im-config sets for that input method. With the
engine off, the keys h a o arrive as the Latin letters "hao": the keys reach
the program, through the input method that passes them on. With pinyin on,
the same keys and the key that commits the candidate give 好 in the edit box;
a click on 查询 and the screen reader reads 47447.

Usage: input_methods.py fcitx5|ibus PATH/TO/quorvane
Exits 77 (skipped) where the input method, its pinyin engine, its Qt 6
front end or the desktop tools (see e2e.py) are missing.
"""
import os
import sys
import textwrap
import time

sys.dont_write_bytecode = True
from desktop import (FOUND, Failure, Form, bus_has, click, qt_plugin, require,  # noqa: E402
                     require_accessibility, run_test, skip, start_buses, start_display, start_program, wait_for, x_window)

LATIN = ["h", "a", "o"]


class Fcitx5:
    """Fcitx 5 with its pinyin engine, reached through its Qt 6 front end over D-Bus.

    The profile's group holds keyboard-us and pinyin: inactive, the keyboard
    passes keys on; the trigger key (Ctrl+Space) makes pinyin active. Space
    commits the first candidate, 好 for "hao".
    """
    name = "fcitx5"
    needs = [("fcitx5", "fcitx5"), ("fcitx5-remote", "fcitx5")]
    engine = ("/usr/share/fcitx5/inputmethod/pinyin.conf", "fcitx5-chinese-addons (fcitx5-pinyin)")
    plugin = ("libfcitx5platforminputcontextplugin.so", "fcitx5-frontend-qt6")
    # As im-config's 23_fcitx5.rc sets it.
    env = {"QT_IM_MODULE": "fcitx", "GTK_IM_MODULE": "fcitx", "XMODIFIERS": "@im=fcitx", "SDL_IM_MODULE": "fcitx"}
    keys = LATIN + ["space"]

    def start(self, session):
        config = os.path.join(session.env["XDG_CONFIG_HOME"], "fcitx5")
        os.makedirs(config)
        with open(os.path.join(config, "profile"), "w") as profile:
            profile.write(textwrap.dedent("""\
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
                """))
        with open(os.path.join(config, "config"), "w") as settings:
            settings.write(textwrap.dedent("""\
                [Hotkey/TriggerKeys]
                0=Control+space

                [Behavior]
                ActiveByDefault=False
                ShareInputState=No
                """))
        session.start(["fcitx5"], log="fcitx5")
        wait_for("fcitx5 on the session bus", lambda: bus_has(session, "org.fcitx.Fcitx5"))

    def state(self, session):
        return session.run(["fcitx5-remote"]).stdout.strip()  # 1: inactive, 2: active

    def check_connected(self, session):
        """The program has an input context of its own in fcitx5, through the D-Bus front end.

        Its focus flag there is not looked at: it reads 0 after some starts
        and typing works all the same.
        """
        def contexts():
            info = session.run(["dbus-send", "--session", "--print-reply", "--dest=org.fcitx.Fcitx5",
                                "/controller", "org.fcitx.Fcitx.Controller1.DebugInfo"]).stdout
            return [line.split() for line in info.splitlines() if "program:quorvane" in line.split()]
        try:
            found = wait_for("an input context of the program in fcitx5",
                             lambda: [c for c in contexts() if "frontend:dbus" in c], timeout=5)
        except Failure:
            raise Failure(f"fcitx5 has no input context of the program through its D-Bus front end: "
                          f"{contexts()}") from None
        print(f"fcitx5 knows the program: {' '.join(found[0][2:])}")

    def engine_off(self, session):
        if self.state(session) != "1":
            raise Failure(f"fcitx5 is active before the trigger key (state {self.state(session)})")

    def engine_on(self, session):
        session.run(["xdotool", "key", "ctrl+space"])
        wait_for("pinyin active after Ctrl+Space", lambda: self.state(session) == "2", timeout=10)


class IBus:
    """IBus with its libpinyin engine, reached through the IBus plugin of Qt 6 itself.

    The daemon runs without its panel, with an in-memory configuration;
    `ibus engine` switches engines as the panel's menu does. libpinyin lists
    号 first for "hao" and 好 second: the key 2 commits it.
    """
    name = "ibus"
    needs = [("ibus-daemon", "ibus"), ("ibus", "ibus"), ("/usr/libexec/ibus-memconf", "ibus")]
    engine = ("/usr/share/ibus/component/libpinyin.xml", "ibus-libpinyin")
    plugin = ("libibusplatforminputcontextplugin.so", "libqt6gui6")
    # As im-config's 21_ibus.rc sets it.
    env = {"QT_IM_MODULE": "ibus", "GTK_IM_MODULE": "ibus", "XMODIFIERS": "@im=ibus", "CLUTTER_IM_MODULE": "ibus"}
    keys = LATIN + ["2"]

    def start(self, session):
        # libpinyin's settings, defaults in memory, not in the desktop's dconf.
        env = dict(session.env, GSETTINGS_BACKEND="memory", IBUS_ENABLE_SYNC_MODE="0")
        session.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                       "--config=/usr/libexec/ibus-memconf"], log="ibus", env=env)
        # Its address file (in the private home) and the engines' registry are there.
        wait_for("ibus-daemon", lambda: session.run(["ibus", "engine", "xkb:us::eng"]).returncode == 0)

    def current(self, session):
        return session.run(["ibus", "engine"]).stdout.strip()

    def check_connected(self, session):
        pass  # IBus lists no input contexts; the engine off and on tell it.

    def engine_off(self, session):
        if self.current(session) != "xkb:us::eng":
            raise Failure(f"the engine is {self.current(session)!r}, not the plain keyboard")

    def engine_on(self, session):
        session.run(["ibus", "engine", "libpinyin"])
        wait_for("the libpinyin engine", lambda: self.current(session) == "libpinyin", timeout=10)


def test(session, method, program):
    start_display(session)
    pyatspi = start_buses(session)
    started = time.monotonic()
    method.start(session)
    print(f"{method.name} ready after {time.monotonic() - started:.1f} s")
    app = start_program(session, program, method.env)
    window = x_window(session, app)
    form = Form(pyatspi)
    session.run(["xdotool", "windowfocus", "--sync", window])
    wait_for("the focus in the edit box", form.entry_focused, timeout=5)
    method.check_connected(session)

    method.engine_off(session)
    session.run(["xdotool", "key", "--delay", "100", *LATIN])
    form.wait_for_entry("hao", " with the engine off")
    print("engine off: h a o arrive as 'hao'")
    session.run(["xdotool", "key", "ctrl+a", "BackSpace"])
    form.wait_for_entry("")

    method.engine_on(session)
    session.run(["xdotool", "key", "--delay", "100", *method.keys])
    character, code = FOUND
    form.wait_for_entry(character, " with pinyin on")
    print(f"pinyin on: {' '.join(method.keys)} commit {character!r}")
    click(session, form.centre(form.button))
    print(f"{character}: the screen reader reads {form.wait_for_answer(character, [code])!r}")


def main():
    methods = {m.name: m for m in (Fcitx5(), IBus())}
    if len(sys.argv) != 3 or sys.argv[1] not in methods:
        sys.exit(__doc__)
    method, program = methods[sys.argv[1]], os.path.abspath(sys.argv[2])
    require_accessibility()
    require(method.needs)
    if not os.path.exists(method.engine[0]):
        skip(f"{method.name}'s pinyin engine is not installed (Debian: {method.engine[1]})")
    if qt_plugin("platforminputcontexts", method.plugin[0]) is False:
        skip(f"Qt 6 has no {method.plugin[0]} (Debian: {method.plugin[1]})")
    if run_test(f"im-{method.name}", lambda session: test(session, method, program)):
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
