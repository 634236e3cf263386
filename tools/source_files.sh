#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the files of the source tree, each ended by a NUL and named from the
# tree's top, for a copy of the tree (make package) and the check of the
# code's format. In a git work tree, the files git knows, as they stand; in an
# unpacked tarball of the source (git archive, a release), which has no .git,
# every file but the build directories (any with a CMakeCache.txt),
# node_modules and the directories given after the tree.
#   source_files.sh SOURCE_DIR [LEAVE_OUT_DIR...]
set -euo pipefail
source=$(cd "$1" && pwd -P)
shift
# Only a work tree whose top is this tree itself: an unpacked tarball inside
# someone's clone would otherwise list the clone's files, or none.
top=$(git -C "$source" rev-parse --show-toplevel 2>/dev/null || true)
if [[ -n "$top" && "$(cd "$top" && pwd -P)" == "$source" ]]; then
    exec git -C "$source" ls-files -z
fi
leave_out=()
for directory; do
    [[ -d "$directory" ]] && leave_out+=(-o -samefile "$(cd "$directory" && pwd -P)")
done
cd "$source"
find . \( -name .git -o -name node_modules -o -exec test -e '{}/CMakeCache.txt' ';' "${leave_out[@]}" \) -prune \
    -o \( -type f -o -type l \) -print0 | sed -z 's|^\./||'
