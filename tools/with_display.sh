#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual display of its own (1024x768, 24 bits), and
# ends the display with it. Xvfb chooses a free display number itself and
# says which once it is ready (-displayfd), so that tests started side by
# side never reach for the same display, as xvfb-run -a's guess from the lock
# files can. The command's status is this script's.
# Usage: tools/with_display.sh command [argument...]
set -eu
work=$(mktemp -d "${TMPDIR:-/tmp}/with-display.XXXXXX")
xvfb=""
finish() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r display <"$work/display" || true
if [ -z "$display" ]; then
    echo "with_display.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 75
fi
status=0
DISPLAY=:$display "$@" || status=$?
exit "$status"
