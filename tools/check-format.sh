#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that every C and C++ file of the tree follows the repository's
# .clang-format; prints what clang-format would change and fails if anything.
set -eu
cd "$(dirname "$0")/.."
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
