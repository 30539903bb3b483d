#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs query_bench and prints the ratios that matter, as Markdown tables.

    bench/report.py [--bench PATH] [--repetitions N] [--min-time S] [--all]
                    [--json FILE | --from FILE]

Each benchmark runs N times (default 10), the repetitions of all of them in
random order, and its median CPU time is used (CPU time, not wall time: on a
shared machine the wall clock also counts the time other work held the CPU).
Without --all the other readers run on the shipped table only; --all runs
them at every size too (QSettings takes seconds a query at a million rows).
--json keeps the run's JSON; --from prints the tables of such a file without
running anything.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

SIZES = ["Shipped", "Rows100k", "Rows1M", "Words1M"]
ENCODED = ["ShippedUtf8", "ShippedUtf16"]
CASES = ["Hit", "Miss"]
PEERS = ["inih", "GKeyFile", "QSettings"]


def run(bench, repetitions, min_time, everything):
    pattern = "." if everything else "^(ReadOnly|ReadAlone|KeyLineMemmem|KeyMemmem|QueryCode)/|/Shipped/"
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    try:
        subprocess.run([bench, f"--benchmark_filter={pattern}",
                        f"--benchmark_repetitions={repetitions}",
                        f"--benchmark_min_time={min_time}",
                        "--benchmark_enable_random_interleaving=true",
                        "--benchmark_report_aggregates_only=true",
                        f"--benchmark_out={path}", "--benchmark_out_format=json"],
                       check=True, stdout=subprocess.DEVNULL)
        with open(path) as f:
            return json.load(f)
    finally:
        os.unlink(path)


def medians(data):
    """name -> (median CPU time in us, rows, bytes)"""
    found = {}
    for b in data["benchmarks"]:
        if b.get("aggregate_name") != "median" or b.get("error_occurred"):
            continue
        scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}[b["time_unit"]]
        found[b["run_name"]] = (b["cpu_time"] * scale, b.get("rows", 0), b.get("bytes", 0))
    return found


def show(data):
    m = medians(data)
    ctx = data.get("context", {})

    def t(reader, size, case):
        return m.get(f"{reader}/{size}/{case}", (None, 0, 0))[0]

    def ratio(a, b):
        return f"{a / b:.2f}" if a is not None and b else "-"

    def us(x):
        return f"{x:,.1f}" if x is not None else "-"

    reps = next((b.get("repetitions") for b in data["benchmarks"] if "repetitions" in b), "?")
    print(f"query_bench, {ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, "
          f"median CPU time of {reps} repetitions in random order\n")

    print("QueryCode against the limits: read alone (open, read whole, close, one memchr pass) and memmem")
    print("for the key line (line break, key, '='); targets QueryCode <= 1.6 x read alone, <= 0.8 x key line.")
    print("The last column is the old limit, memmem for the key's bytes alone.\n")
    print("| table | rows | case | read alone, us | key line memmem, us | QueryCode, us "
          "| QueryCode / read alone | QueryCode / key line memmem | key memmem, us |")
    print("|---|---:|---|---:|---:|---:|---:|---:|---:|")
    for size in SIZES:
        rows = next((r for (n, (_, r, _)) in m.items() if f"/{size}/" in n and r), 0)
        for case in CASES:
            alone, line, q = t("ReadAlone", size, case), t("KeyLineMemmem", size, case), t("QueryCode", size, case)
            if q is None:
                continue
            print(f"| {size} | {rows:,.0f} | {case.lower()} | {us(alone)} | {us(line)} | {us(q)} | "
                  f"{ratio(q, alone)} | {ratio(q, line)} | {us(t('KeyMemmem', size, case))} |")

    print("\nThe shipped table saved in other encodings (no target; read only: open, read whole, close)\n")
    print("| table | bytes | case | read only, us | QueryCode, us | QueryCode / read only "
          "| QueryCode / QueryCode on GBK |")
    print("|---|---:|---|---:|---:|---:|---:|")
    for size in ENCODED:
        size_bytes = next((n for (name, (_, _, n)) in m.items() if f"/{size}/" in name and n), 0)
        for case in CASES:
            alone, q = t("ReadOnly", size, case), t("QueryCode", size, case)
            if q is None:
                continue
            print(f"| {size} | {size_bytes:,.0f} | {case.lower()} | {us(alone)} | {us(q)} | {ratio(q, alone)} | "
                  f"{ratio(q, t('QueryCode', 'Shipped', case))} |")

    print("\nOther readers against QueryCode, the same query afresh; target >= 15\n")
    print("| reader | table | case | time, us | reader / QueryCode |")
    print("|---|---|---|---:|---:|")
    for peer in PEERS:
        for size in SIZES:
            for case in CASES:
                p, q = t(peer, size, case), t("QueryCode", size, case)
                if p is None:
                    continue
                print(f"| {peer} | {size} | {case.lower()} | {us(p)} | {ratio(p, q)} |")

    print("\nQueryCode's cost per row and per byte of table (linear growth: the same at every size;")
    print("the generated tables' rows are longer, their keys having 1 to 3 characters)\n")
    print("| table | rows | bytes/row | hit, ns/row | miss, ns/row | miss, ns/byte | miss per byte / shipped's |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    base = None
    for size in SIZES:
        per = {}
        rows = size_bytes = 0
        for case in CASES:
            q, r, n = m.get(f"QueryCode/{size}/{case}", (None, 0, 0))
            if q is not None and r and n:
                per[case] = q * 1e3 / r
                per[case + "Byte"] = q * 1e3 / n
                rows, size_bytes = r, n
        if not per:
            continue
        if size == "Shipped":
            base = per.get("MissByte")
        growth = f"{per['MissByte'] / base:.2f}" if base and "MissByte" in per else "-"
        print(f"| {size} | {rows:,.0f} | {size_bytes / rows:.1f} | {per.get('Hit', 0):.2f} | "
              f"{per.get('Miss', 0):.2f} | {per.get('MissByte', 0):.3f} | {growth} |")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--bench", default=os.path.join(here, "..", "build-bench", "bench", "query_bench"))
    ap.add_argument("--repetitions", type=int, default=10)
    ap.add_argument("--min-time", type=float, default=0.2)
    ap.add_argument("--all", action="store_true", help="run the other readers at every size too")
    ap.add_argument("--json", help="also write the run's JSON here")
    ap.add_argument("--from", dest="source", help="print the tables of this JSON; run nothing")
    a = ap.parse_args()
    if a.source:
        with open(a.source) as f:
            data = json.load(f)
    else:
        if not os.access(a.bench, os.X_OK):
            sys.exit(f"no query_bench at {a.bench} (build the target query_bench, or give --bench)")
        data = run(a.bench, a.repetitions, a.min_time, a.all)
        if a.json:
            with open(a.json, "w") as f:
                json.dump(data, f, indent=1)
    show(data)


if __name__ == "__main__":
    main()
