#!/bin/sh
# Sets up, builds and runs every test of the program: the fuzz corpus and a
# short fuzz, the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the lookup built for Windows and run under Wine,
# and last the whole suite of the normal build. Every stage runs even when an
# earlier one failed; the exit status says whether all passed.
set -u
cd "$(dirname "$0")/.."

tools/install-deps.sh test || exit 1

failed=""
stage() {
    name=$1
    shift
    echo "=== $name"
    "$@" || failed="$failed $name"
}

stage fuzz tools/test-fuzz.sh
stage search-paths tools/test-search-paths.sh
stage sanitizers tools/test-sanitizers.sh
stage windows tools/test-windows.sh
stage build sh -c 'cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON &&
                   cmake --build build -j"$(nproc)"'
stage tests ctest --test-dir build --output-on-failure -j"$(nproc)"

if [ -n "$failed" ]; then
    echo "failed stages:$failed"
    exit 1
fi
