#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the reader's tests, and a short fuzz of the reader against the
# reference reader, once on each path of the byte search the processor has
# (QUORVANE_SEARCH=avx2, sse2, portable): the reader takes the best path, so
# on a processor with AVX2 the others would never run under it.
#
# The tests come from their own build folder (build-paths); the fuzzer from
# tools/test-fuzz.sh's (build-fuzz), built here if it is missing. Fuzzing is
# skipped, saying so, where clang cannot build it. FUZZ_SECONDS (20 by
# default) is the fuzzing time of each path.
set -eu
cd "$(dirname "$0")/.."

BUILD=${SEARCH_PATHS_BUILD_DIR:-build-paths}
FUZZ_BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-20}

paths="portable"
if [ "$(uname -m)" = x86_64 ]; then
    paths="sse2 $paths"
    grep -qw avx2 /proc/cpuinfo && paths="avx2 $paths"
fi

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BUILD_GUI=OFF -DQUORVANE_BENCH=OFF \
    -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUORVANE_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target platform_system_tests lookup_tests

fuzzer="$FUZZ_BUILD/fuzz/reader_fuzzer"
if [ ! -x "$fuzzer" ] && command -v clang++ >/dev/null 2>&1; then
    if CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_GUI=OFF -DBUILD_TESTING=OFF \
        -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUORVANE_WERROR:-OFF}" >/dev/null 2>&1; then
        cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target reader_fuzzer || true
    fi
fi
[ -x "$fuzzer" ] || echo "test-search-paths: no reader_fuzzer (clang with libFuzzer missing?); fuzzing skipped."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:disable_coredump=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$FUZZ_BUILD/artifacts" 2>/dev/null || true

status=0
for path in $paths; do
    echo "== search path $path: the reader's tests"
    # ByteSearch.TakesTheForcedPath fails if the path is not the one taken.
    for program in "$BUILD/tests/platform/platform_system_tests" "$BUILD/tests/lookup/lookup_tests"; do
        if ! QUORVANE_SEARCH=$path "$program" --gtest_brief=1 >"$scratch/tests.log" 2>&1; then
            tail -n 40 "$scratch/tests.log"
            echo "test-search-paths: $(basename "$program") fails on the $path path"
            status=1
        fi
    done
    [ -x "$fuzzer" ] || continue
    echo "== search path $path: fuzzing the reader for $SECONDS_EACH s"
    mkdir -p "$scratch/$path"
    if ! QUORVANE_SEARCH=$path "$fuzzer" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=25 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$FUZZ_BUILD/artifacts/reader-$path-" \
        "$scratch/$path" fuzz/corpus/reader >"$scratch/fuzz.log" 2>&1; then
        tail -n 40 "$scratch/fuzz.log"
        echo "test-search-paths: the reader fuzzer found a failing input on the $path path; it is in $FUZZ_BUILD/artifacts/"
        status=1
        continue
    fi
    grep -E '^stat::number_of_executed_units' "$scratch/fuzz.log" || true
done
exit $status
