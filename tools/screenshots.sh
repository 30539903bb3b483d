#!/bin/bash
# SPDX-License-Identifier: MIT
# Screenshots of the main window under a private Xvfb: at start, after a
# query the code table answers, after one it cannot, after one beyond the
# BMP, and at twice the scale.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (default: build-ui, BUILD_DIR/screenshots)
# Needs xvfb, xdotool and imagemagick.
set -eu

build=${1:-build-ui}
out=${2:-$build/screenshots}
program=$(realpath "$build/app/quorvane")
mkdir -p "$out"
out=$(realpath "$out")

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 -u "$fd" number
export DISPLAY=:$number
unset QT_QPA_PLATFORM

# run SCALE NAME TEXT...: starts the program, shoots it, queries each TEXT in
# turn and shoots after each, then ends it.
run() {
    local scale=$1 name=$2
    shift 2
    (cd /tmp && QT_SCALE_FACTOR=$scale exec "$program") &
    local app=$!
    local window=""
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Form1$' 2>/dev/null | head -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window" >&2; kill $app; return 1; }
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$window")"
    local crop="${WIDTH}x${HEIGHT}+${X}+${Y}"
    import -window root -crop "$crop" "$out/$name-start.png"
    xdotool windowfocus --sync "$window"
    local i=0
    for text in "$@"; do
        i=$((i + 1))
        # Into the edit box d1 (152,77 57x21), its text selected.
        xdotool mousemove --window "$window" $((180 * scale)) $((87 * scale)) click 1
        xdotool key ctrl+a
        xdotool type --delay 100 "$text"
        # The centre of the button 查询 (112,112 75x25).
        xdotool mousemove --window "$window" $((150 * scale)) $((124 * scale)) click 1
        sleep 0.5
        import -window root -crop "$crop" "$out/$name-query$i.png"
    done
    kill $app
    wait $app 2>/dev/null || true
}

# In code page 936, without a code in Unihan: the table lacks it.
missing=癋
# Beyond the BMP and code page 936: the table holds it in GB 18030's bytes.
beyond=𠳐
run 1 scale1 好 "$missing" "$beyond"
run 2 scale2 你 "$missing" "$beyond"
echo "screenshots in $out"
ls "$out"
