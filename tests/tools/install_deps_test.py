# SPDX-License-Identifier: MIT
"""tools/install-deps.sh as an ordinary user with sudo runs it, on stand-ins.

Nothing is installed: sudo, apt-get, dpkg-query, locale and localedef are
stand-ins that write down how they were called, on a system where nothing is
installed yet. The stand-in sudo resets the environment as sudo's env_reset
does. For each set: every missing package goes to one apt-get install, each
once; apt-get, reached through sudo, still sees DEBIAN_FRONTEND=noninteractive
(it would stop to ask otherwise); and the sets that test the Windows build
make the locale zh_CN.UTF-8 there, through sudo, so that no later step of a
run needs root.

Usage: install_deps_test.py INSTALL_DEPS
"""
import os
import stat
import subprocess
import sys
import tempfile

STANDINS = {
    "id": 'echo 1000',
    # env_reset: only a few variables reach the command.
    "sudo": 'echo "sudo $*" >>"$CALLS"; exec env -i PATH="$PATH" CALLS="$CALLS" "$@"',
    "apt-get": 'echo "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$CALLS"',
    "dpkg-query": 'exit 1',
    "locale": 'printf "C\\nC.utf8\\nPOSIX\\n"',
    "localedef": 'echo "localedef $*" >>"$CALLS"',
}

# (set, whether it makes the locale)
CASES = [("run", False), ("windows", True), ("test", True)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    script = os.path.abspath(sys.argv[1])
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        bin_folder = os.path.join(folder, "bin")
        os.mkdir(bin_folder)
        for name, body in STANDINS.items():
            path = os.path.join(bin_folder, name)
            with open(path, "w") as f:
                f.write(f"#!/bin/sh\n{body}\n")
            os.chmod(path, stat.S_IRWXU)
        for name, makes_locale in CASES:
            calls = os.path.join(folder, f"{name}.calls")
            env = {"PATH": f"{bin_folder}:/usr/bin:/bin", "CALLS": calls, "HOME": folder}
            done = subprocess.run(["/bin/sh", script, name], env=env, capture_output=True, text=True)
            with open(calls) as f:
                lines = f.read().splitlines()
            installs = [[w for w in line.split()[2:] if not w.startswith("-") and w != "install"]
                        for line in lines if line.startswith("apt-get ") and " install " in line]
            problems = []
            if done.returncode != 0:
                problems.append(f"exit status {done.returncode}: {done.stderr.strip()}")
            if len(installs) != 1:
                problems.append(f"{len(installs)} apt-get installs, not 1")
            for packages in installs:
                twice = sorted({p for p in packages if packages.count(p) > 1})
                if twice:
                    problems.append(f"named more than once: {' '.join(twice)}")
            quiet = "apt-get DEBIAN_FRONTEND=noninteractive "
            if [line for line in lines if line.startswith("apt-get ") and " install " in line
                    and not line.startswith(quiet)]:
                problems.append("apt-get install ran without DEBIAN_FRONTEND=noninteractive")
            locale = "sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8" in lines
            if locale != makes_locale:
                problems.append(f"the locale zh_CN.UTF-8 {'was' if locale else 'was not'} made through sudo")
            if problems:
                failures += 1
                print(f"FAILED: install-deps.sh {name}: " + "; ".join(problems))
            else:
                print(f"ok: install-deps.sh {name}: {len(installs[0])} packages to one apt-get install, each"
                      f" once, DEBIAN_FRONTEND through sudo" + (", the locale made" if makes_locale else ""))
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
