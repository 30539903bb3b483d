#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer), replays every input of fuzz/corpus/ through them
# and then fuzzes each for a short while (FUZZ_SECONDS, 60 by default).
# Exits 0, saying so, where clang or libFuzzer is missing.
#
# New inputs the fuzzing finds go to a scratch copy of the corpus, never into
# fuzz/corpus/; an input that fails is kept in $BUILD/artifacts/ - add it to
# fuzz/corpus/ under a name of its own once it is fixed.
set -eu
cd "$(dirname "$0")/.."
. tools/checkout-owner.sh

BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-60}
FUZZERS="reader codepage"

if ! command -v clang++ >/dev/null 2>&1 || ! command -v clang >/dev/null 2>&1; then
    echo "test-fuzz: clang is not installed; fuzzing skipped."
    exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" >/dev/null 2>&1; then
    echo "test-fuzz: clang cannot build with libFuzzer and the sanitizers (libclang-rt missing?); fuzzing skipped."
    exit 0
fi

CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON -DQUORVANE_BUILD_GUI=OFF -DBUILD_TESTING=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUORVANE_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target reader_fuzzer codepage_fuzzer

# Fail on the first finding, and leave no core files behind.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:disable_coredump=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

mkdir -p "$BUILD/artifacts"
status=0
for name in $FUZZERS; do
    fuzzer="$BUILD/fuzz/${name}_fuzzer"
    echo "== ${name}_fuzzer: replaying fuzz/corpus/$name"
    # Each file once, as a regression test.
    if ! "$fuzzer" -timeout=60 -rss_limit_mb=2048 fuzz/corpus/"$name"/* >"$BUILD/artifacts/$name-replay.log" 2>&1; then
        tail -n 40 "$BUILD/artifacts/$name-replay.log"
        echo "test-fuzz: ${name}_fuzzer fails on its corpus; see $BUILD/artifacts/$name-replay.log"
        status=1
        continue
    fi
    echo "== ${name}_fuzzer: fuzzing for $SECONDS_EACH s"
    scratch="$probe/$name"
    mkdir -p "$scratch"
    if ! "$fuzzer" -max_total_time="$SECONDS_EACH" -max_len=4096 -timeout=25 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$BUILD/artifacts/$name-" \
        "$scratch" fuzz/corpus/"$name" >"$BUILD/artifacts/$name-fuzz.log" 2>&1; then
        tail -n 40 "$BUILD/artifacts/$name-fuzz.log"
        echo "test-fuzz: ${name}_fuzzer found a failing input; it is in $BUILD/artifacts/"
        status=1
        continue
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$BUILD/artifacts/$name-fuzz.log" || true
done
exit $status
