#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that every C and C++ file of the tree follows the repository's
# .clang-format; prints what clang-format would change and fails if anything.
# A tree in which git finds no such file (git refuses a checkout that another
# user owns, for one) fails too: nothing was checked.
set -eu
cd "$(dirname "$0")/.."
files=$(mktemp)
trap 'rm -f "$files"' EXIT
git ls-files -z '*.c' '*.cpp' '*.h' >"$files"
if [ ! -s "$files" ]; then
    echo "check-format: git lists no C or C++ file here, so nothing was checked" >&2
    exit 1
fi
xargs -0 clang-format --dry-run --Werror <"$files"
echo "check-format: $(tr -cd '\0' <"$files" | wc -c) files follow .clang-format"
