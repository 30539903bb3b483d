#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the program and its tests as Windows programs with mingw-w64 (the
# window on the form classes' Win32 side), and runs them under Wine in a
# fresh, temporary Wine prefix, on a private X server (Xvfb), on Debian: the
# lookup's tests, the window's tests, and the real program driven from
# outside. Needs no display of its own. Fails before running a test if any
# test hands Wine a program that is not a Windows one. Ends with CTest's
# summary line.
#   tools/test-windows.sh        (build folder: build-win, or $QUORVANE_WIN_BUILD)
set -eu
cd "$(dirname "$0")/.."
. tools/checkout-owner.sh
build="${QUORVANE_WIN_BUILD:-build-win}"

# What it needs, and the locale zh_CN.UTF-8 that Wine takes its code page
# from: set up there, where every step that needs root is.
tools/install-deps.sh windows

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_GUI=ON -DBUILD_TESTING=ON \
      -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUORVANE_WERROR:-OFF}"
cmake --build "$build" -j"$(nproc)"

# A Wine of our own: a fresh prefix, no display, no Mono or Gecko to offer.
# Everything Wine makes goes into one scratch folder, removed at the end: the
# prefix, and the server's socket folder, which Wine keeps under TMPDIR.
scratch="$(mktemp -d "${TMPDIR:-/tmp}/quorvane-wine.XXXXXX")"
WINEPREFIX="$scratch/prefix"
TMPDIR="$scratch/tmp"
mkdir "$WINEPREFIX" "$TMPDIR"
export WINEPREFIX TMPDIR
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
unset WAYLAND_DISPLAY
xvfb=""
cleanup() {
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The windows need an X server: Wine's null display driver is not enough for
# them. A private one, on a display number picked at random rather than the
# lowest free one, which other test runs on the machine would pick too (two
# servers starting on one number at once cut each other off); the windows'
# tests take turns on it (their windows take each other's focus). It does
# not reset when its last client leaves (-noreset): a client that connects
# while it resets is turned away.
for _ in $(seq 20); do
    number=$(shuf -i 100-29999 -n 1)
    [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue
    : >"$scratch/display"
    Xvfb ":$number" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        kill -0 "$xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$scratch/display" ] && break
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=""
done
if [ ! -s "$scratch/display" ]; then
    cat "$scratch/xvfb.log"
    echo "Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$(cat "$scratch/display")"
export DISPLAY

echo "making the Wine prefix $WINEPREFIX"
if ! timeout 180 wineboot -i >"$scratch/wineboot.log" 2>&1; then
    cat "$scratch/wineboot.log"
    echo "wineboot failed" >&2
    exit 1
fi
# wineboot returns while what it started still runs, the registry not yet
# saved: wait until all of it and its server have ended, so that no test
# starts in a prefix still being made.
if ! timeout 120 wineserver -w; then
    echo "the Wine prefix was not made in time" >&2
    exit 1
fi

# Then one server for all the test programs, instead of one started for each,
# and the processes that Wine starts for a program on first need (its
# services, the desktop's process) started here, with their output in a log:
# they inherit the output of the program they start for and outlive it, and
# a test that started one would keep CTest waiting for the test's output to
# close long after the test ended. keep_desktop keeps the desktop open until
# the end, so that no test starts it anew.
wineserver -p
# A program that crashes, even after its last line, ends with a failure and
# the debugger's backtrace in its output, rather than with Wine's crash
# dialog, which would wait on the private display for a click until the
# test's time runs out.
if ! wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >"$scratch/services.log" 2>&1; then
    cat "$scratch/services.log"
    echo "could not turn Wine's crash dialog off" >&2
    exit 1
fi
wine "$build/tests/windows/keep_desktop.exe" >"$scratch/keep_desktop.log" 2>&1 &
for _ in $(seq 600); do
    grep -q "the desktop is open" "$scratch/keep_desktop.log" && break
    sleep 0.1
done
if ! grep -q "the desktop is open" "$scratch/keep_desktop.log"; then
    cat "$scratch/keep_desktop.log"
    echo "the Wine desktop did not open" >&2
    exit 1
fi

# No test may hand Wine a Linux program: Wine runs it and answers 0, so the
# test could not fail.
# The emulator: one given to CMake, or the Wine that the toolchain file found.
emulator=$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p; s/^QUORVANE_WINE:FILEPATH=//p' \
    "$build/CMakeCache.txt" | head -n 1)
ctest --test-dir "$build" --show-only=json-v1 >"$scratch/tests.json"
python3 tools/check-emulated-tests.py "$emulator" "$scratch/tests.json"

# No terminal for the tests: a program started with one gets a console.
# A test that fails is run once more: under load, about one run of the stage
# in twenty had one test program end at once under Wine with no output at
# all, before its first line, and pass when run again. The failed try's
# output is still shown, and kept in CTest's log (Testing/Temporary/LastTest.log).
status=0
timeout 1200 ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 --repeat until-pass:2 \
    --output-junit "$(cd "$build" && pwd)/junit.xml" </dev/null || status=$?
exit "$status"
