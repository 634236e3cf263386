#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one of the page's screen-reader tests in a desktop session of its own:
# a virtual display, a session bus, the accessibility bus turned on, private
# home and runtime folders, and (for Orca) speech that goes to libao's null
# driver. Skips (status 77) only where a part of that stack is missing; ends
# with status 75 where the stack did not come up (retry_stack.sh runs it again).
# Usage: screen_reader.sh atspi|orca chromium|firefox path/to/sommerfugl.html [test options]
set -euo pipefail

kind=$1
browser=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${SOMMERFUGL_SESSION_INSIDE:-}" ]; then
    missing=""
    for command in Xvfb dbus-run-session xdotool; do
        command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi-bus-launcher"
    # Debian's own interpreter: another python3 earlier on PATH may lack the bindings.
    if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1; then
        missing="$missing pyatspi"
    fi
    case $browser in
        chromium) command -v chromium >/dev/null 2>&1 || missing="$missing chromium" ;;
        firefox) command -v firefox-esr >/dev/null 2>&1 || missing="$missing firefox-esr" ;;
        *) echo "unknown browser $browser" >&2; exit 2 ;;
    esac
    if [ "$kind" = orca ]; then
        command -v orca >/dev/null 2>&1 || missing="$missing orca"
        [ -e /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || missing="$missing speech-dispatcher-espeak-ng"
        ls /usr/lib/*/libao.so.4 >/dev/null 2>&1 || missing="$missing libao4"
    fi
    if [ -n "$missing" ]; then
        echo "SKIPPED: the screen-reader stack is missing:$missing (tools/setup.sh --tests installs it)"
        exit 77
    fi
    exec env SOMMERFUGL_SESSION_INSIDE=1 bash "$here/../../tools/with_display.sh" dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d /tmp/sommerfugl-screen-reader.XXXXXX)
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data \
       XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# The accessibility bus, on for the whole session: browsers look for it at start.
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.out" 2>&1 &
bus_pid=$!
bus_up=""
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1; then
        bus_up=1
        break
    fi
    sleep 0.1
done
if [ -z "$bus_up" ]; then
    # Not the page's fault: status 75, which retry_stack.sh runs again.
    echo "STACK: the accessibility bus did not answer in 10 s"
    kill "$bus_pid" 2>/dev/null || true
    exit 75
fi
# Chromium builds its tree for the bus only when it believes a screen reader is there.
for property in IsEnabled ScreenReaderEnabled; do
    dbus-send --session --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:$property variant:boolean:true
done
export ACCESSIBILITY_ENABLED=1

if [ "$kind" = orca ]; then
    # Speech to nowhere: speech-dispatcher plays through libao, libao to its null driver.
    cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/"
    sed -i '/AudioOutputMethod/d' "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    echo 'AudioOutputMethod "libao"' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    echo 'default_driver=null' >"$HOME/.libao"
fi

status=0
/usr/bin/python3 -B "$here/${kind}_page_test.py" --work "$work" "${@:2}" || status=$?

# What the session started and the test did not end itself, by process id.
pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
fi
kill "$bus_pid" 2>/dev/null || true
wait "$bus_pid" 2>/dev/null || true
if [ "$status" -eq 0 ] && [ -z "${SOMMERFUGL_KEEP_SESSION:-}" ]; then
    rm -rf "$work"
else
    echo "session kept in $work"
fi
exit "$status"
