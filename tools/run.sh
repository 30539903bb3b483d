#!/bin/sh
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the program.
set -eu
cd "$(dirname "$0")/.."
. tools/checkout-owner.sh

tools/install-deps.sh run
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
cmake --build build-run -j"$(nproc)" --target quorvane
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build-run/app/quorvane, but there is no display to open its window on" \
         "(neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    exit 1
fi
exec build-run/app/quorvane
