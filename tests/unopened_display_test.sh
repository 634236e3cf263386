#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A display named but not there (a stale remote session, a desktop that has
# gone), or a window system that cannot start: the program says so in one
# line, exits with status 1 and leaves no core file.
# Usage: unopened_display_test.sh <program>
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
ulimit -c unlimited 2>/dev/null || true # an abort would leave its core file here

# Display numbers with no server: no lock file, no socket.
free_display() {
    n=$1
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
        n=$((n + 1))
    done
    echo "$n"
}
a=$(free_display 900)
b=$(free_display $((a + 1)))

failures=0
# check <what the one line must contain> <environment and arguments...>
check() {
    expected=$1
    shift
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" 2>&1)
    rc=$?
    lines=$(printf '%s\n' "$out" | wc -l)
    if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || ! printf '%s\n' "$out" | grep -qF -- "$expected"; then
        echo "FAIL: $*: status $rc, $lines lines, expected one line with '$expected':"
        printf '%s\n' "$out"
        failures=$((failures + 1))
    else
        echo "ok: $*: $out"
    fi
    if ls core* >/dev/null 2>&1; then
        echo "FAIL: $*: left a core file"
        rm -f core*
        failures=$((failures + 1))
    fi
}

check "cannot open the display :$a:" DISPLAY=":$a" "$program"
check "cannot open the display :$a:" DISPLAY=":$a" QT_QPA_PLATFORM=xcb "$program"
# The display named on the command line is the one that was tried.
check "cannot open the display :$b:" DISPLAY=":$a" "$program" -display ":$b"
# The X11 platform chosen, but no display named at all.
check "no display found" QT_QPA_PLATFORM=xcb "$program"
# Not a display at all: a window system the toolkit does not have.
check 'cannot start the window system: Could not find the Qt platform plugin "no-such-system"' \
    QT_QPA_PLATFORM=no-such-system "$program"

[ "$failures" -eq 0 ]
