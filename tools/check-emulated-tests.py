#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when a test of a cross build puts the emulator (Wine) before a
program that is not a Windows one: Wine runs a Linux program it is handed and
answers 0 whatever that program's status, so such a test cannot fail.

Reads CTest's list of the tests (ctest --show-only=json-v1 >FILE) and, in
each test's command, looks at what follows every argument that is the
emulator: it must be a Windows program, a file that starts with "MZ". A
list in which no test runs the emulator fails too: it is not the build's.

Usage: tools/check-emulated-tests.py EMULATOR TESTS.json
"""
import json
import sys


def is_windows_program(path):
    try:
        with open(path, "rb") as f:
            return f.read(2) == b"MZ"
    except OSError:
        return False


def main(emulator, listing):
    with open(listing) as f:
        tests = json.load(f)["tests"]
    wrong = []
    emulated = 0
    for test in tests:
        command = test.get("command", [])
        for i, word in enumerate(command):
            if word != emulator:
                continue
            emulated += 1
            program = command[i + 1] if i + 1 < len(command) else "(nothing)"
            if not is_windows_program(program):
                wrong.append(f"{test['name']}: {emulator} {program}")
    for line in wrong:
        print(f"check-emulated-tests: not a Windows program after the emulator: {line}")
    if not emulated:
        print(f"check-emulated-tests: no test runs {emulator!r}: is it the build's emulator?")
        return 1
    if wrong:
        print(f"check-emulated-tests: {len(wrong)} of {len(tests)} tests cannot fail under {emulator}; "
              "run a host program without it")
        return 1
    print(f"check-emulated-tests: {len(tests)} tests, each giving {emulator} only Windows programs")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
