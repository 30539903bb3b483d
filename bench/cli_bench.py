#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""quorvane-cli against what to measure it by, side by side in one run:

- `code` on a text made of the shipped table's characters (100 MB by
  default), against `iconv -f UTF-8 -t GB18030` over the same text, both
  reading a file and writing to /dev/null: the ratio of their times;
- the peak memory of `code` on 10 MB and on 100 MB of that text, read from a
  pipe: it must stay flat;
- `find 4744` against a run that only reads the table (`code` with no
  input): on the shipped table and on one of a million rows, the ratio of
  their times (below 2: finding costs less than reading the table again).

Each figure is the median of --repeat runs, taken in turns.

Usage: bench/cli_bench.py [--program build-bench/cli/quorvane-cli] [--megabytes 100] [--repeat 5]"""

import argparse
import os
import random
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def table_characters(table):
    with open(table, "rb") as f:
        rows = f.read().decode("gbk").split("[haoma]", 1)[1].split("\r\n")
    return [row.split("=", 1)[0] for row in rows if row]


def make_text(path, characters, megabytes):
    """Lines of 40 characters drawn from the table, to `megabytes` MB."""
    rng = random.Random(1)
    block = "".join("".join(rng.choices(characters, k=40)) + "\n" for _ in range(4096)).encode()
    with open(path, "wb") as f:
        for _ in range(megabytes * (1 << 20) // len(block)):
            f.write(block)


def run(command, stdin_path=None, stdin_pipe=None):
    """Wall time (s) and peak memory (kB) of one run, output to /dev/null."""
    with open(os.devnull, "wb") as null, open(stdin_path or os.devnull, "rb") as stdin:
        start = time.perf_counter()
        child = subprocess.Popen(command, stdin=subprocess.PIPE if stdin_pipe else stdin, stdout=null)
        if stdin_pipe:
            stdin_pipe(child.stdin)
            child.stdin.close()
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"{command} failed")
    return elapsed, usage.ru_maxrss


def median_times(commands, repeat, stdin_path=None):
    """The median wall time of each command, the commands run in turns."""
    times = [[] for _ in commands]
    for _ in range(repeat):
        for i, command in enumerate(commands):
            times[i].append(run(command, stdin_path)[0])
    return [statistics.median(t) for t in times]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build-bench", "cli", "quorvane-cli"))
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()
    program = args.program
    shipped = os.path.join(ROOT, "data", "MB.ini")
    characters = table_characters(shipped)

    with tempfile.TemporaryDirectory() as scratch:
        text = os.path.join(scratch, "text.txt")
        make_text(text, characters, args.megabytes)
        iconv, code = median_times([["iconv", "-f", "UTF-8", "-t", "GB18030", text],
                                    [program, "--table", shipped, "code"]], args.repeat, text)
        print(f"code on {args.megabytes} MB: {code:.2f} s; iconv to GB18030: {iconv:.2f} s; "
              f"ratio {code / iconv:.2f} (at most 2)")

        small = os.path.join(scratch, "small.txt")
        make_text(small, characters, 10)
        with open(small, "rb") as f:
            chunk = f.read()

        def feed(megabytes):
            return lambda pipe: [pipe.write(chunk) for _ in range(megabytes // 10)]

        peak10 = run([program, "--table", shipped, "code"], stdin_pipe=feed(10))[1]
        peak100 = run([program, "--table", shipped, "code"], stdin_pipe=feed(100))[1]
        print(f"code's peak memory from a pipe: {peak10 / 1024:.1f} MiB for 10 MB, "
              f"{peak100 / 1024:.1f} MiB for 100 MB")

        # A million rows of two-character keys, in the shipped table's form.
        rng = random.Random(2)
        million = os.path.join(scratch, "million.ini")
        keys = set()
        while len(keys) < 1_000_000:
            keys.add("".join(rng.choices(characters, k=2)))
        with open(million, "wb") as f:
            f.write("[haoma]\r\n".encode("gbk"))
            f.write("".join(f"{key}={rng.randrange(100000):05d}\r\n" for key in keys).encode("gbk"))
        for name, table in (("shipped table", shipped), ("million rows", million)):
            read, find = median_times([[program, "--table", table, "code"],
                                       [program, "--table", table, "find", "4744"]], args.repeat)
            print(f"find 4744, {name} ({os.path.getsize(table) / 1e6:.1f} MB): {find * 1000:.1f} ms; "
                  f"reading the table alone: {read * 1000:.1f} ms; ratio {find / read:.2f} (below 2)")


if __name__ == "__main__":
    main()
