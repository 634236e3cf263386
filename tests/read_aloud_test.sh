#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs read_aloud_test.py against the program on a virtual display of its
# own, in a session bus of its own with the desktop's accessibility bus, and
# with a speech-dispatcher of its own: its sound goes to libao's null driver,
# and it writes what its clients sent it to a protocol log that the test
# reads. Skips (status 77) only where a part of that stack is missing.
# Usage: read_aloud_test.sh path/to/sommerfugl
set -eu
if [ -z "${READ_ALOUD_INSIDE:-}" ]; then
    if [ "${SOMMERFUGL_READ_ALOUD_BUILT:-1}" = 0 ]; then
        echo "SKIPPED: the program is built without Qt's text-to-speech module (qt6-speech-dev)"
        exit 77
    fi
    missing=""
    for command in Xvfb dbus-run-session xdotool speech-dispatcher; do
        command -v "$command" >/dev/null 2>&1 || missing="$missing $command"
    done
    [ -x /usr/libexec/at-spi-bus-launcher ] || missing="$missing at-spi-bus-launcher"
    [ -x /usr/lib/speech-dispatcher-modules/sd_espeak-ng ] || missing="$missing speech-dispatcher-espeak-ng"
    ls /usr/lib/*/libao.so.4 >/dev/null 2>&1 || missing="$missing libao4"
    ls /usr/lib/*/qt6/plugins/texttospeech/libqtexttospeech_speechd.so >/dev/null 2>&1 \
        || missing="$missing qt6-speech-speechd-plugin"
    # Debian's own interpreter: another python3 earlier on PATH may lack the bindings.
    if [ ! -x /usr/bin/python3 ] || ! /usr/bin/python3 -c 'import pyatspi' >/dev/null 2>&1; then
        missing="$missing pyatspi"
    fi
    if [ -n "$missing" ]; then
        echo "SKIPPED: missing:$missing (tools/setup.sh --tests installs them)"
        exit 77
    fi
    exec env READ_ALOUD_INSIDE=1 bash "$(dirname "$0")/../tools/with_display.sh" dbus-run-session -- sh "$0" "$@"
fi

program=$(realpath "$1")
work=$(mktemp -d /tmp/read-aloud-test.XXXXXX)
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_DATA_HOME="$work/data" \
       XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/logs"
chmod 700 "$XDG_RUNTIME_DIR"

# The program's speech module starts speech-dispatcher itself, with this
# configuration: sound through libao and ALSA into a pipe that is emptied at
# the pace a sound card plays it (so that a sentence takes as long to say as
# it would aloud, and can be silenced while it is said), every client's
# commands logged.
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/"
conf="$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
sed -i '/^ *AudioOutputMethod/d; /^ *LogDir/d; /^ *CustomLogFile/d' "$conf"
cat >>"$conf" <<CONF
AudioOutputMethod "libao"
LogDir "$work/logs"
CustomLogFile "protocol" "$work/protocol.log"
CONF
echo 'default_driver=alsa' >"$HOME/.libao"
mkfifo "$work/sound"
cat >"$HOME/.asoundrc" <<ALSA
pcm.!default { type file slave.pcm "null" file "$work/sound" format "raw" }
ALSA
# The voice's sound: 22050 samples of 16 bits a second.
/usr/bin/python3 -c '
import sys, time
sound = open(sys.argv[1], "rb", buffering=0)
while True:
    chunk = sound.read(4410)
    time.sleep(len(chunk) / 44100 if chunk else 0.05)
' "$work/sound" &
player=$!

status=0
/usr/bin/python3 -B "$(dirname "$0")/read_aloud_test.py" "$program" "$work/protocol.log" || status=$?

pidfile="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
if [ -f "$pidfile" ]; then
    kill "$(cat "$pidfile")" 2>/dev/null || true
fi
kill "$player" 2>/dev/null || true
if [ "$status" -eq 0 ]; then
    rm -rf "$work"
else
    echo "kept for a look: $work"
fi
exit "$status"
