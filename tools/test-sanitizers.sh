#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds everything CMake configures (the window too, where Qt is there) a
# second time with AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# build folder, and runs every test with CTest. Any report fails the run.
#
# Leaks are looked for in every test but the window's (ui_*): Qt, fontconfig
# and the X and accessibility libraries under it keep caches for the life of
# the process, and a suppression broad enough to hide them would hide a leak
# of the lookup called from a Qt slot too. The lookup's own tests check it for
# leaks directly.
set -eu
cd "$(dirname "$0")/.."
. tools/checkout-owner.sh

BUILD=${SANITIZE_BUILD_DIR:-build-asan}
JOBS=${JOBS:-$(nproc)}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# No benchmarks: their timings would mean nothing here.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQUORVANE_BENCH=OFF \
    -DCMAKE_COMPILE_WARNING_AS_ERROR="${QUORVANE_WERROR:-OFF}" \
    -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$BUILD" -j"$JOBS"

ASAN_COMMON="abort_on_error=1:disable_coredump=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The end-to-end test waits on a sanitized program: give it longer.
export QUORVANE_TIMEOUT_SCALE=4
# Sanitized code runs several times slower; the timeout only catches hangs.
junit="$(cd "$BUILD" && pwd)"
status=0
ASAN_OPTIONS="detect_leaks=1:$ASAN_COMMON" \
    ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 1800 -E '^ui_' \
    --output-junit "$junit/junit.xml" || status=1
# Without the window (QUORVANE_BUILD_GUI off) there are none, which passes.
ASAN_OPTIONS="detect_leaks=0:$ASAN_COMMON" \
    ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" --timeout 1800 -R '^ui_' --no-tests=ignore \
    --output-junit "$junit/junit-ui.xml" || status=1
exit $status
