#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets up, builds and runs every test of the program: the style of the C++
# files, the fuzz corpus and a short fuzz, the whole suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, the program and its tests built for Windows and
# run under Wine, the whole suite of the normal build, and last the Debian
# package, built, installed, tried and purged again. Every stage runs even
# when an earlier one failed; the exit status says whether all passed. Builds
# treat warnings as errors.
#
# Each stage's output goes to the terminal and to build-logs/STAGE.log. When a
# stage fails, the run ends with the end of that stage's log and the whole
# output of every test that failed, so that a failure explains itself; and
# every run ends with each skipped test and the end of its output, its
# reason. It runs only as the owner of the checkout (tools/checkout-owner.sh).
set -u
cd "$(dirname "$0")/.."
. tools/checkout-owner.sh

tools/install-deps.sh test || exit 1
# Every step that needs root is set up above, but the package stage, some
# forty minutes on, installs and purges the package it built with sudo: the
# password is asked for now, and sudo's credentials are kept fresh until the
# run ends, so that an unattended run does not stop there.
if [ "$(id -u)" -ne 0 ]; then
    sudo -v || exit 1
    run_pid=$$
    (while kill -0 "$run_pid" 2>/dev/null && sudo -n -v 2>/dev/null; do sleep 60; done) &
    keep_sudo=$!
    trap 'kill "$keep_sudo" 2>/dev/null' EXIT
fi

# A stage's result is this run's alone: the logs, status files and test
# reports of an earlier run go first, or the run does not start.
logs=build-logs
if ! { rm -rf "$logs" && mkdir -p "$logs" && rm -f build*/junit*.xml; }; then
    echo "test-all: could not remove the results of an earlier run" >&2
    exit 1
fi

# A temporary folder of this run's own: whatever a test leaves behind in it is
# found at the end. Others may pass through it (the unreadable-file test reads
# as the user nobody). Beside it, a runtime folder for the programs that keep
# one for the session (Qt does, under TMPDIR where none is set), removed at
# the end.
run=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-tests.XXXXXX") || exit 1
chmod 755 "$run"
mkdir -m 755 "$run/tmp" && mkdir -m 700 "$run/runtime" || exit 1
TMPDIR="$run/tmp"
XDG_RUNTIME_DIR="$run/runtime"
export TMPDIR XDG_RUNTIME_DIR
export QUORVANE_WERROR=ON

failed=""
stage() {
    name=$1
    shift
    echo "=== $name"
    started=$(date +%s)
    { "$@" 2>&1; echo $? >"$logs/$name.status"; } | tee "$logs/$name.log"
    took=$(($(date +%s) - started))
    status=$(cat "$logs/$name.status" 2>/dev/null)
    if [ "$status" = 0 ]; then
        echo "=== $name: passed in $took s"
    else
        [ -n "$status" ] || echo "=== $name: its status could not be written to $logs/$name.status"
        echo "=== $name: FAILED in $took s"
        failed="$failed $name"
    fi
}

stage format tools/check-format.sh
stage fuzz tools/test-fuzz.sh
stage sanitizers tools/test-sanitizers.sh
stage windows tools/test-windows.sh
stage build sh -c 'cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
                       -DCMAKE_COMPILE_WARNING_AS_ERROR=ON &&
                   cmake --build build -j"$(nproc)"'
stage tests ctest --test-dir build --output-on-failure -j"$(nproc)" --output-junit "$PWD/build/junit.xml"
stage package tools/test-package.sh

# Nothing may be left behind.
left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 | head -n 20)
if [ -n "$left" ]; then
    echo "=== the tests left these behind in the temporary folder:"
    echo "$left"
    failed="$failed leftovers"
fi
rm -rf "$run"

if [ -n "$failed" ]; then
    for name in $failed; do
        [ -f "$logs/$name.log" ] || continue
        echo
        echo "===== stage $name failed; the end of its log ($logs/$name.log):"
        tail -n 60 "$logs/$name.log"
    done
fi
# The failed tests' output, and why each skipped test was skipped.
python3 tools/failed-tests.py build*/junit*.xml
echo
if [ -n "$failed" ]; then
    echo "failed stages:$failed"
    exit 1
fi
echo "all stages passed"
