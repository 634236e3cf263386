#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the page's test files that no other runner has taken yet, one at a
# time, each with node --test: make test starts this in each of its lanes, over
# the same list and the same folder, so that the lane that is free first takes
# the next file, and every file runs once. A file is taken by making a folder
# named for it in the shared folder (mkdir either makes it or fails, never
# both for two runners). Every taken file runs to its end; the status is 1
# if any of them failed.
# Usage: take_files.sh SHARED_FOLDER FILE...   (the environment as make test-web sets it)
set -uo pipefail

shared=$1
shift
mkdir -p "$shared"
failed=()
for file in "$@"; do
    mkdir "$shared/$(basename "$file")" 2>/dev/null || continue
    echo "# take_files.sh: $file"
    node --test --test-timeout=300000 "$file" || failed+=("$file")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "take_files.sh: failed: ${failed[*]}"
    exit 1
fi
