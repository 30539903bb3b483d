# SPDX-License-Identifier: MIT
"""A character copied in another program, pasted into the program.

On a private X server with the accessibility bus, xclip (another program,
which keeps serving what it holds) owns a selection; the program takes it
into the edit box as a person does, and answers as it does for typed text:

- the primary selection (text selected elsewhere), with a middle click into
  the empty edit box;
- the clipboard (text copied elsewhere), with Ctrl+V over the edit box's
  text, selected with Ctrl+A.

Each is pasted once as a bare character and once as a line copied from a
terminal or an editor, with its line break (and a second line): the edit
box keeps, as Windows' one-line edit box does, what comes before the first
line feed. A character beyond the BMP and code page 936 is pasted too. The
codes expected are those of the code table beside the program.

Then text inserted into the edit box's text through AT-SPI, as a screen
reader or a dictation program does it: the edit box keeps the first line of
what is inserted, and the text after the insertion point stays.

Usage: paste.py PATH/TO/quorvane
Exits 77 (skipped) where xclip or the desktop tools (see e2e.py) are missing.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True
from desktop import (FOUND, Failure, Form, click, code_in_table, require, require_accessibility,  # noqa: E402
                     run_test, selection_owner, start_buses, start_display, start_program, wait_for, x_window)

# selection, what it holds, the character the edit box keeps of it, how it
# is pasted. Each a character of its own, so that one left over from the
# case before cannot pass.
CASES = [
    ("primary", "中", "中", "a middle click into the edit box"),
    ("clipboard", FOUND[0], FOUND[0], "Ctrl+A, Ctrl+V"),
    ("clipboard", "字\n", "字", "Ctrl+A, Ctrl+V: a line with its line feed"),
    ("primary", "国\r\n行\r\n", "国", "a middle click into the edit box: two lines, CR LF"),
    ("clipboard", "\U00020CD0", "\U00020CD0", "Ctrl+A, Ctrl+V: beyond the BMP, in GB 18030's four bytes"),
]

# What the edit box holds, where text is inserted, the text, what it holds then.
INSERTED = ("AB", 1, "好\n字", "A好B")


def offer(session, selection, text):
    """xclip owning the selection with text, served until another takes it."""
    display = session.env["DISPLAY"]
    # The program may own it: Ctrl+A makes its selected text the primary
    # selection. xclip owns it once its owner is another window.
    before = selection_owner(display, selection.upper())
    owner = session.start(["xclip", "-quiet", "-selection", selection, "-i"], log=f"xclip-{selection}",
                          stdin=subprocess.PIPE)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    wait_for(f"xclip owning the {selection} selection",
             lambda: selection_owner(display, selection.upper()) not in (0, before))


def test(session, program):
    start_display(session)
    pyatspi = start_buses(session)
    app = start_program(session, program)
    window = x_window(session, app)
    form = Form(pyatspi)
    session.run(["xdotool", "windowfocus", "--sync", window])
    wait_for("the focus in the edit box", form.entry_focused, timeout=5)
    for selection, text, character, how in CASES:
        code = code_in_table(program, character)
        if selection == "primary":
            # Emptied as a screen reader would: a key or a click that selects
            # would make the program the selection's owner.
            if not form.entry.queryEditableText().setTextContents(""):
                raise Failure("the edit box refused to be emptied through AT-SPI")
            form.wait_for_entry("")
        offer(session, selection, text)
        if selection == "primary":
            click(session, form.centre(form.entry), button=2)
        else:
            click(session, form.centre(form.entry))
            wait_for("the focus in the edit box", form.entry_focused, timeout=5)
            session.run(["xdotool", "key", "ctrl+a", "ctrl+v"])
        form.wait_for_entry(character, f" from the {selection} selection")
        click(session, form.centre(form.button))
        answer = form.wait_for_answer(character, [code])
        print(f"{text!r} from the {selection} selection ({how}): the edit box holds {character}, "
              f"the screen reader reads {answer!r}")

    before, offset, text, after = INSERTED
    editable = form.entry.queryEditableText()
    if not editable.setTextContents(before):
        raise Failure("the edit box refused its text through AT-SPI")
    form.wait_for_entry(before)
    # The length in UTF-16 units, as Qt reads it.
    if not editable.insertText(offset, text, len(text.encode("utf-16-le")) // 2):
        raise Failure("the edit box refused an insertion through AT-SPI")
    form.wait_for_entry(after, f" after inserting {text!r} into {before!r}")
    print(f"{text!r} inserted into {before!r} through AT-SPI: the edit box holds {after!r}")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    require_accessibility()
    require([("xclip", "xclip")])
    if run_test("paste", lambda session: test(session, program)):
        return 1
    print(f"{len(CASES) + 1} passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
