#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints, from CTest's JUnit reports (ctest --output-junit FILE), the name and
the whole output of every failed test, then every skipped test with the end
of its output, which tells why it was skipped: for the end of a test run.

Usage: tools/failed-tests.py REPORT.xml...   (reports that are missing are skipped)
"""
import sys
import xml.etree.ElementTree as ElementTree

# The lines of a skipped test's output shown: its reason comes last.
SKIP_REASON_LINES = 10


def output(case):
    out = case.find("system-out")
    return out.text.rstrip("\n") if out is not None and out.text and out.text.strip() else "(no output)"


def main(reports):
    skipped = []
    for report in reports:
        try:
            root = ElementTree.parse(report).getroot()
        except (OSError, ElementTree.ParseError):
            continue
        for case in root.iter("testcase"):
            if case.get("status") == "notrun" or case.find("skipped") is not None:
                skipped.append((report, case))
            elif case.get("status") in ("fail", "failed") or case.find("failure") is not None:
                print(f"\n===== failed test {case.get('name')} ({report}), its output:")
                print(output(case))
    if skipped:
        print(f"\n===== {len(skipped)} skipped test(s), each with the end of its output:")
    for report, case in skipped:
        reason = output(case).splitlines()[-SKIP_REASON_LINES:]
        print(f"--- {case.get('name')} ({report}):")
        print("\n".join("    " + line for line in reason))


if __name__ == "__main__":
    main(sys.argv[1:])
