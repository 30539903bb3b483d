#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""quorvane-cli against what to measure it by, side by side in one run:

- `code` on a text made of the shipped table's characters (100 MB by
  default), against `iconv -f UTF-8 -t GB18030` over the same text, both
  reading a file and writing to /dev/null: the ratio of their times;
- the peak memory of `code` on 10 MB and on 100 MB of that text, read from a
  pipe: it must stay flat;
- `find 4744` against a run that only reads the table (`code` with no
  input: the program's start, the table read and its section found): on the
  shipped table and on one of a million rows, the ratio of their times
  (below 3: `find` walks the table's rows twice, for its matches and for
  their keys' first rows);
- a short query, `code 好` and `find 4744` on the shipped table, against
  `cat MB.ini > /dev/null`, a process that only reads the table: the ratio
  (about 2 at most);
- `code 好` on a table of 100 MB of short rows: its time and peak memory
  (getrusage of the child, through GNU time), beside the window's query
  (`query_timer --once`) on the same table.

Each figure is the median of --repeat runs, taken in turns.

Usage: bench/cli_bench.py [--program build-bench/cli/quorvane-cli] [--megabytes 100] [--repeat 5]
                          [--table-megabytes 100]"""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def table_characters(table):
    with open(table, "rb") as f:
        rows = f.read().decode("gb18030").split("[haoma]", 1)[1].split("\r\n")
    return [row.split("=", 1)[0] for row in rows if row]


def make_text(path, characters, megabytes):
    """Lines of 40 characters drawn from the table, to `megabytes` MB."""
    rng = random.Random(1)
    block = "".join("".join(rng.choices(characters, k=40)) + "\n" for _ in range(4096)).encode()
    with open(path, "wb") as f:
        for _ in range(megabytes * (1 << 20) // len(block)):
            f.write(block)


def peak_of(command):
    """The wall time (s) and peak memory (MiB) of one run of `command`."""
    with tempfile.NamedTemporaryFile() as figures:
        start = time.perf_counter()
        status = subprocess.call(["/usr/bin/time", "-o", figures.name, "-f", "%M", *command],
                                 stdout=subprocess.DEVNULL)
        elapsed = time.perf_counter() - start
        if status not in (0, 1):
            sys.exit(f"{command} failed")
        return elapsed, int(open(figures.name).read().split()[-1]) / 1024


def run(command, stdin_path=None):
    """The wall time (s) of one run, output to /dev/null."""
    with open(os.devnull, "wb") as null, open(stdin_path or os.devnull, "rb") as stdin:
        start = time.perf_counter()
        status = subprocess.call(command, stdin=stdin, stdout=null)
        elapsed = time.perf_counter() - start
    if status not in (0, 1):
        sys.exit(f"{command} failed")
    return elapsed


def peak_from_pipe(command, text, megabytes):
    """The peak memory (VmHWM, kB) of `command` reading `megabytes` MB of
    `text` repeated from a pipe, read from /proc as it runs: its getrusage
    would count this Python's memory too, up to its exec."""
    child = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    peak = 0
    view = memoryview(text)
    for _ in range(megabytes * (1 << 20) // len(text)):
        for at in range(0, len(view), 1 << 20):
            child.stdin.write(view[at:at + (1 << 20)])
            with open(f"/proc/{child.pid}/status") as status:
                peak = max([peak] + [int(line.split()[1]) for line in status if line.startswith("VmHWM:")])
    child.stdin.close()
    if child.wait() not in (0, 1):
        sys.exit(f"{command} failed")
    return peak


def median_times(commands, repeat, stdin_path=None):
    """The median wall time of each command, the commands run in turns."""
    times = [[] for _ in commands]
    for _ in range(repeat):
        for i, command in enumerate(commands):
            times[i].append(run(command, stdin_path))
    return [statistics.median(t) for t in times]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--program", default=os.path.join(ROOT, "build-bench", "cli", "quorvane-cli"))
    parser.add_argument("--megabytes", type=int, default=100)
    parser.add_argument("--repeat", type=int, default=5)
    parser.add_argument("--table-megabytes", type=int, default=100)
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
        peak10 = peak_from_pipe([program, "--table", shipped, "code"], chunk, 10)
        peak100 = peak_from_pipe([program, "--table", shipped, "code"], chunk, 100)
        print(f"code's peak memory from a pipe: {peak10 / 1024:.1f} MiB for 10 MB, "
              f"{peak100 / 1024:.1f} MiB for 100 MB")

        # A million rows of two-character keys, in the shipped table's form.
        rng = random.Random(2)
        million = os.path.join(scratch, "million.ini")
        keys = set()
        while len(keys) < 1_000_000:
            keys.add("".join(rng.choices(characters, k=2)))
        with open(million, "wb") as f:
            f.write("[haoma]\r\n".encode("gb18030"))
            f.write("".join(f"{key}={rng.randrange(100000):05d}\r\n" for key in keys).encode("gb18030"))
        for name, table in (("shipped table", shipped), ("million rows", million)):
            read, find = median_times([[program, "--table", table, "code"],
                                       [program, "--table", table, "find", "4744"]], args.repeat)
            print(f"find 4744, {name} ({os.path.getsize(table) / 1e6:.1f} MB): {find * 1000:.1f} ms; "
                  f"reading the table alone: {read * 1000:.1f} ms; ratio {find / read:.2f} (below 3)")

        # A short query against a process that only reads the table; many
        # rounds, since each takes milliseconds.
        cat, code1, find1 = median_times([["cat", shipped], [program, "--table", shipped, "code", "好"],
                                          [program, "--table", shipped, "find", "4744"]], args.repeat * 20)
        print(f"cat MB.ini > /dev/null: {cat * 1000:.2f} ms; code 好: {code1 * 1000:.2f} ms, ratio "
              f"{code1 / cat:.2f}; find 4744: {find1 * 1000:.2f} ms, ratio {find1 / cat:.2f} (about 2 at most)")

        # Short rows: two characters and a code, to the size asked for.
        large = os.path.join(scratch, "large.ini")
        with open(large, "wb") as f:
            f.write("[haoma]\r\n".encode("gb18030"))
            row = 0
            while f.tell() < args.table_megabytes * (1 << 20):
                block = "".join(f"{characters[(row + i) % len(characters)]}{characters[(row + i) // len(characters) % len(characters)]}"
                                f"={(row + i) % 100000:05d}\r\n" for i in range(100000))
                f.write(block.encode("gb18030"))
                row += 100000
            f.write("好=47447\r\n".encode("gb18030"))
        timer = os.path.join(os.path.dirname(os.path.dirname(program)), "bench", "timer", "query_timer")
        size = os.path.getsize(large) / (1 << 20)
        code_time, code_peak = peak_of([program, "--table", large, "code", "好"])
        query_time, query_peak = peak_of([timer, "--once", "好", large])
        print(f"code 好 on {size:.0f} MiB of short rows: {code_time:.2f} s, peak {code_peak:.0f} MiB "
              f"({code_peak / size:.2f} x the table); the window's query: {query_time:.2f} s, "
              f"peak {query_peak:.0f} MiB")


if __name__ == "__main__":
    main()
