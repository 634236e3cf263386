#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test that stands on the desktop's stack (a virtual display, the
# accessibility bus, Orca, a browser) and runs it again, at most twice, only
# when it exits with status 75: the stack under it did not come up. Any other
# status stands at once: a failed check is a fault a learner would meet, and
# running it again until it passes would hide it.
# Usage: retry_stack.sh command [arguments...]
attempt=1
while :; do
    status=0
    "$@" || status=$?
    if [ "$status" -ne 75 ] || [ "$attempt" -ge 3 ]; then
        exit "$status"
    fi
    echo "retry_stack.sh: the stack under the test did not come up (status 75); running it again ($attempt of 2)"
    attempt=$((attempt + 1))
done
