#!/bin/sh
# Sets up, builds and runs every test of the program.
set -eu
cd "$(dirname "$0")/.."

tools/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)"
