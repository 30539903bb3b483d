#!/bin/bash
# SPDX-License-Identifier: MIT
# Start-up of the window program against a bare Qt 6 window, under a private
# Xvfb: time until the first top-level window is mapped (and first drawn
# into), the CPU time used until then, and peak resident memory (VmHWM) at the
# map and half a second later. bench/mapwait.c takes each figure.
# The programs run in turn, alternating which goes first, RUNS times each
# (default 15, at least 10); medians and ratios are printed.
#
# Usage: bench/startup.sh [BUILD_DIR] [RUNS] [-- PROGRAM [ARG...]]
#   BUILD_DIR  the build with app/quorvane, bench/bare_window and bench/mapwait
#              (default build-bench)
#   PROGRAM    another program to time in place of app/quorvane
# Needs xvfb and python3.
set -eu

cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-15}
shift $(( $# < 2 ? $# : 2 ))
if [ "${1:-}" = "--" ]; then
    shift
    program=("$@")
else
    program=("$(realpath "$build/app/quorvane")")
fi
bare=$(realpath "$build/bench/bare_window")
mapwait=$(realpath "$build/bench/mapwait")
[ "$runs" -ge 10 ] || { echo "RUNS must be at least 10" >&2; exit 2; }
for f in "${program[0]}" "$bare" "$mapwait"; do
    [ -x "$f" ] || { echo "missing $f (build the targets quorvane, bare_window and mapwait)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 -u "$fd" number
export DISPLAY=:$number
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# one NAME COMMAND...: one start, its line of figures appended to NAME's file.
one() {
    local name=$1
    shift
    (cd "$work" && "$mapwait" "$@") >>"$work/$name" 2>>"$work/errors" ||
        { echo "$name failed:" >&2; cat "$work/errors" >&2; exit 1; }
}

# A first start of each fills the page cache; it is not counted.
one warm "${program[@]}"
one warm "$bare"
one warm "$bare" --chinese

for i in $(seq "$runs"); do
    if [ $((i % 2)) -eq 1 ]; then
        one bare "$bare"; one program "${program[@]}"; one bare_chinese "$bare" --chinese
    else
        one bare_chinese "$bare" --chinese; one program "${program[@]}"; one bare "$bare"
    fi
done

python3 - "$work" "$runs" "${program[0]##*/}" <<'EOF'
import statistics, sys, os
work, runs, name = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def load(n):
    rows = []
    for line in open(os.path.join(work, n)):
        rows.append({k: float(v) for k, v in (f.split('=') for f in line.split())})
    return {k: statistics.median(r[k] for r in rows) for k in rows[0]}
p, b, c = load('program'), load('bare'), load('bare_chinese')
fields = [('map_ms', 'ms to window mapped'), ('paint_ms', 'ms to first drawn'),
          ('cpu_map_ms', 'CPU ms used until mapped'),
          ('hwm_map_kb', 'peak RSS at map, KiB'), ('hwm_settled_kb', 'peak RSS 0.5 s later, KiB')]
print(f"medians of {runs} alternating starts each, under Xvfb")
print(f"| figure | {name} | bare_window | bare_window --chinese | {name} / bare | {name} / bare --chinese |")
print("|---|---:|---:|---:|---:|---:|")
for k, label in fields:
    if p[k] < 0:
        continue
    print(f"| {label} | {p[k]:.1f} | {b[k]:.1f} | {c[k]:.1f} | {p[k] / b[k]:.2f} | {p[k] / c[k]:.2f} |")
EOF
