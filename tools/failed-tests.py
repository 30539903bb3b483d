#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the name and the whole output of every failed test in CTest's JUnit
reports (ctest --output-junit FILE), for the end of a failed test run.

Usage: tools/failed-tests.py REPORT.xml...   (reports that are missing are skipped)
"""
import sys
import xml.etree.ElementTree as ElementTree


def main(reports):
    for report in reports:
        try:
            root = ElementTree.parse(report).getroot()
        except (OSError, ElementTree.ParseError):
            continue
        for case in root.iter("testcase"):
            if case.get("status") not in ("fail", "failed") and case.find("failure") is None:
                continue
            print(f"\n===== failed test {case.get('name')} ({report}), its output:")
            out = case.find("system-out")
            print(out.text if out is not None and out.text else "(no output)")


if __name__ == "__main__":
    main(sys.argv[1:])
