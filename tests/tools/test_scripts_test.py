# SPDX-License-Identifier: MIT
"""The checks of the test scripts, each on a small tree or report of its own:

- tools/check-format.sh fails where it checks nothing (not a git checkout, or
  one without a C or C++ file) and on a file off the format, and passes a
  file in it;
- tools/check-emulated-tests.py fails a test that hands the emulator a Linux
  program, and a list in which no test runs the emulator;
- tools/failed-tests.py prints a failed test's output and a skipped test's
  reason, and nothing of a test that passed;
- tools/test-all.sh, as root in a checkout that another user owns, refuses
  to start, and says how to hand back what an earlier root run left.

Usage: test_scripts_test.py SOURCE_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

failures = 0


def check(what, condition, detail=""):
    global failures
    if not condition:
        failures += 1
        print(f"FAILED: {what}\n{detail}")
    else:
        print(f"ok: {what}")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def tree_with(source, folder, script):
    """folder/tools/SCRIPT, a copy, with the repository's .clang-format."""
    os.makedirs(os.path.join(folder, "tools"), exist_ok=True)
    shutil.copy(os.path.join(source, "tools", script), os.path.join(folder, "tools"))
    shutil.copy(os.path.join(source, ".clang-format"), folder)
    return os.path.join(folder, "tools", script)


def git(folder, *args):
    subprocess.run(["git", "-C", folder, *args], check=True, capture_output=True)


def check_format(source, scratch):
    # (case, C++ file's text or None, whether the tree is a git checkout, passes)
    cases = [
        ("not a git checkout", None, False, False),
        ("a checkout without a C or C++ file", None, True, False),
        ("a file off the format", "int  main( ){return 0;}\n", True, False),
        ("a file in the format", "int main() {\n    return 0;\n}\n", True, True),
    ]
    for i, (case, text, is_checkout, passes) in enumerate(cases):
        folder = os.path.join(scratch, f"format{i}")
        script = tree_with(source, folder, "check-format.sh")
        if is_checkout:
            git(folder, "init", "-q")
            if text is not None:
                with open(os.path.join(folder, "main.cpp"), "w") as f:
                    f.write(text)
                git(folder, "add", "main.cpp")
        # Without GIT_* from outside, git finds only the folder's own checkout.
        env = {k: v for k, v in os.environ.items() if not k.startswith("GIT_")}
        env["GIT_CEILING_DIRECTORIES"] = scratch
        done = run(["/bin/sh", script], env=env)
        check(f"check-format.sh, {case}: {'passes' if passes else 'fails'}", (done.returncode == 0) == passes,
              done.stdout + done.stderr)


def check_emulated(source, scratch):
    exe = os.path.join(scratch, "program.exe")
    with open(exe, "wb") as f:
        f.write(b"MZ\x90\x00")
    wine = "/usr/bin/wine"
    # (case, the tests' commands, passes)
    cases = [
        ("Windows programs after the emulator", [[wine, exe, "--gtest_filter=A.*"], ["/usr/bin/python3", "t.py", wine, exe]],
         True),
        ("a Linux program after the emulator", [[wine, exe], [wine, "/usr/bin/python3", "t.py"]], False),
        ("the emulator last", [[wine, exe], ["/usr/bin/python3", "t.py", wine]], False),
        ("no test runs the emulator", [["/usr/bin/python3", "t.py"]], False),
    ]
    for i, (case, commands, passes) in enumerate(cases):
        listing = os.path.join(scratch, f"tests{i}.json")
        with open(listing, "w") as f:
            json.dump({"tests": [{"name": f"t{n}", "command": c} for n, c in enumerate(commands)]}, f)
        done = run([sys.executable, os.path.join(source, "tools", "check-emulated-tests.py"), wine, listing])
        check(f"check-emulated-tests.py, {case}: {'passes' if passes else 'fails'}",
              (done.returncode == 0) == passes, done.stdout + done.stderr)
    check("check-emulated-tests.py names the test that cannot fail", "t1: /usr/bin/wine /usr/bin/python3" in run(
        [sys.executable, os.path.join(source, "tools", "check-emulated-tests.py"), wine,
         os.path.join(scratch, "tests1.json")]).stdout)


REPORT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="(empty)" tests="3" failures="1" skipped="1">
\t<testcase name="skipper" classname="skipper" time="0.02" status="notrun">
\t\t<skipped message="SKIP_RETURN_CODE=77"/>
\t\t<system-out>fetching the package
skipped: the registry cannot be reached; give npm its CA with NODE_EXTRA_CA_CERTS
</system-out>
\t</testcase>
\t<testcase name="failer" classname="failer" time="0.03" status="fail">
\t\t<failure message=""/>
\t\t<system-out>expected 47447, got 12345
</system-out>
\t</testcase>
\t<testcase name="passer" classname="passer" time="0.01" status="run">
\t\t<system-out>all is well</system-out>
\t</testcase>
</testsuite>
"""


def check_summary(source, scratch):
    report = os.path.join(scratch, "junit.xml")
    with open(report, "w") as f:
        f.write(REPORT)
    out = run([sys.executable, os.path.join(source, "tools", "failed-tests.py"), report,
               os.path.join(scratch, "missing.xml")]).stdout
    check("failed-tests.py prints a failed test's output", "failed test failer" in out and "got 12345" in out, out)
    check("failed-tests.py prints a skipped test's reason",
          "skipper" in out and "NODE_EXTRA_CA_CERTS" in out and "failed test skipper" not in out, out)
    check("failed-tests.py leaves out a test that passed", "passer" not in out and "all is well" not in out, out)


def check_root_refused(source, scratch):
    if os.geteuid() != 0:
        print("(the refusal as root is tried only as root)")
        return
    folder = os.path.join(scratch, "users-checkout")
    script = tree_with(source, folder, "test-all.sh")
    shutil.copy(os.path.join(source, "tools", "checkout-owner.sh"), os.path.join(folder, "tools"))
    # A stand-in that tells whether the run went on to install anything.
    marker = os.path.join(scratch, "installed")
    with open(os.path.join(folder, "tools", "install-deps.sh"), "w") as f:
        f.write(f"#!/bin/sh\ntouch {marker}\nexit 1\n")
    os.chmod(os.path.join(folder, "tools", "install-deps.sh"), 0o755)
    for root, dirs, files in os.walk(folder):
        for name in [root, *(os.path.join(root, n) for n in files)]:
            os.chown(name, 65534, 65534)
    done = run(["/bin/sh", script])
    check("test-all.sh as root in another user's checkout refuses to start",
          done.returncode != 0 and not os.path.exists(marker) and "run this as" in done.stderr,
          done.stdout + done.stderr)
    # What a root run leaves behind, in the user's checkout: the user's run
    # says how to give it back (tried as root, in a checkout of root's own).
    os.chown(folder, 0, 0)
    for root, dirs, files in os.walk(folder):
        for name in [root, *(os.path.join(root, n) for n in files)]:
            os.chown(name, 0, 0)
    os.makedirs(os.path.join(folder, "build-logs"))
    os.chown(os.path.join(folder, "build-logs"), 65534, 65534)
    done = run(["/bin/sh", script])
    check("test-all.sh where another user's files are left refuses, saying how to give them back",
          done.returncode != 0 and not os.path.exists(marker) and "chown -R root: ." in done.stderr,
          done.stdout + done.stderr)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    source = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as scratch:
        check_format(source, scratch)
        check_emulated(source, scratch)
        check_summary(source, scratch)
        check_root_refused(source, scratch)
    print(f"{failures} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
