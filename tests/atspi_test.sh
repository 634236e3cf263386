#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs atspi_test.py against the program on a virtual display of its own, in
# a session bus of its own with the desktop's accessibility bus, as a screen
# reader would meet it. Skips (status 77) only where the stack is missing.
# Usage: atspi_test.sh [SCRIPT] path/to/sommerfugl (SCRIPT: atspi_test.py unless named)
missing=""
for command in Xvfb dbus-run-session xdotool; do
    command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
done
[ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi-bus-launcher"
# Debian's own interpreter: another python3 earlier on PATH may lack the bindings.
if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1; then
    missing="$missing pyatspi"
fi
if [ -n "$missing" ]; then
    echo "SKIPPED: the accessibility stack is missing:$missing (tools/setup.sh installs it)"
    exit 77
fi
script=atspi_test.py
if [ $# -eq 2 ]; then
    script=$1
    shift
fi
exec bash "$(dirname "$0")/../tools/with_display.sh" \
    dbus-run-session -- /usr/bin/python3 -B "$(dirname "$0")/$script" "$@"
