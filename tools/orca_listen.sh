#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Listens to the program with Orca, the desktop's screen reader, and prints
# what Orca spoke: a virtual display and a session bus of its own, Orca's
# speech going to libao's null driver, its debug log kept line by line.
# Never started with --replace (that ends every Orca of the user); only the
# processes started here are ended, by their ids.
# Keys given after the seconds are pressed on the window one by one, from
# once Orca has said the first sentence (xdotool's names: Right, Left, Prior
# for Page Up, Next for Page Down, p, l); each key once Orca has answered the
# one before (its echo of the key aside) and then been silent for a while, or
# two seconds after it where Orca says nothing more; in either case once
# Orca is no longer at work (its log standing still).
# Its folder (Orca's log, named in the output, its settings and the
# session's files) is left behind for the output to be read; the tests that
# use it remove it once they pass.
# Usage: tools/orca_listen.sh path/to/sommerfugl [seconds to listen, 25] [key...]
set -euo pipefail

if [ -z "${ORCA_LISTEN_INSIDE:-}" ]; then
    exec env ORCA_LISTEN_INSIDE=1 bash "$(dirname "$0")/with_display.sh" dbus-run-session -- bash "$0" "$@"
fi

program=$(realpath "$1")
seconds=${2:-25}
shift $(($# < 2 ? $# : 2))
work=$(mktemp -d /tmp/orca-listen.XXXXXX)
cd "$work"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run XDG_DATA_HOME=$work/data \
       XDG_CACHE_HOME=$work/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/orca"
chmod 700 "$XDG_RUNTIME_DIR"

# Speech to nowhere: speech-dispatcher plays through libao, libao to its null driver.
cp -r /etc/speech-dispatcher "$XDG_CONFIG_HOME/"
sed -i '/AudioOutputMethod/d' "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
echo 'AudioOutputMethod "libao"' >>"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
echo 'default_driver=null' >"$HOME/.libao"

# Orca's hang watchdog may end it with SIGKILL: the debug log is opened
# line-buffered so that nothing it wrote is lost.
log=$work/orca-debug.log
cat >"$work/orca_line_buffered.py" <<'PY'
import builtins, runpy, sys
log = sys.argv[1]
real_open = builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return real_open(file, mode, 1)
    return real_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["/usr/bin/orca"] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
PY
/usr/bin/python3 "$work/orca_line_buffered.py" "$log" -u "$work/orca" --debug-file="$log" >"$work/orca.out" 2>&1 &
orca_pid=$!
# Orca listens once it starts its registry of events (its log says so,
# about three seconds after launch); the program starts a moment after that,
# so that Orca sees its window appear.
for _ in $(seq 300); do
    grep -q "ORCA: Starting registry" "$log" 2>/dev/null && break
    sleep 0.1
done
sleep 1

echo "program started at $(date +%T.%N | cut -c1-15)"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.out" 2>&1 &
program_pid=$!
# With no window manager the window would never be active.
xdotool search --sync --name '^Vekselspreposisjon' windowfocus --sync >/dev/null 2>&1 || true

# What Orca has said so far: the lines of speech in its log, but its echo
# of the keys pressed (the key's name and a space: 'retur ', 'p '), which
# comes before the window has answered the key and says nothing of it.
said() { grep -a "SPEECH OUTPUT" "$log" 2>/dev/null | grep -acv "SPEECH OUTPUT: '[^']* ' *{" || true; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Orca is at work while its log grows: it writes down each event as it
# takes it from its queue and all it makes of it.
log_size() { stat -c %s "$log" 2>/dev/null || echo 0; }
# Waits until Orca says more than $1 lines, then until it has said nothing
# new for $2 milliseconds; for $3 milliseconds at most. In either case only
# once Orca's log has stood still for a moment: on a loaded machine Orca
# can take seconds over one event, saying nothing meanwhile, with the
# window's news still in its queue, and a key pressed then would come
# before the news it answers (a learner, too, waits to hear it). Where
# Orca stays at work, 4 s more at most.
answered() {
    local before=$1 quiet=$2 until=$(($(now_ms) + $3)) idle=400 count last changed size grown now
    local latest=$((until + 4000)) grew
    last=$(said)
    size=$(log_size)
    changed=$(now_ms)
    grown=$changed
    while [ "$(now_ms)" -lt "$latest" ]; do
        sleep 0.05
        now=$(now_ms)
        count=$(said)
        if [ "$count" != "$last" ]; then
            last=$count
            changed=$now
        fi
        grew=$(log_size)
        if [ "$grew" != "$size" ]; then
            size=$grew
            grown=$now
        elif [ $((now - grown)) -ge "$idle" ]; then
            if [ "$count" -gt "$before" ] && [ $((now - changed)) -ge "$quiet" ]; then
                return 0
            fi
            if [ "$now" -ge "$until" ]; then
                return 0
            fi
        fi
    done
}

if [ $# -gt 0 ]; then
    # The first sentence comes as a notification (in English, or in Norwegian
    # under LANGUAGE=nb or nn); its case follows it. On a loaded machine it
    # can take a while to come.
    for _ in $(seq 300); do
        grep -aqE "SPEECH OUTPUT: '(notification|melding|varsling) " "$log" 2>/dev/null && break
        sleep 0.1
    done
    answered 0 1000 4000
    for key in "$@"; do
        echo "key $key at $(date +%T.%N | cut -c1-15)"
        before=$(said)
        xdotool key "$key"
        answered "$before" 800 2000
    done
fi
sleep "$seconds"

# Ends one process started here: asked first, forced after five seconds.
stop() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
stop "$program_pid"
stop "$orca_pid"
pidfile=$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid
if [ -f "$pidfile" ]; then
    stop "$(cat "$pidfile")"
fi

echo "what Orca spoke (log: $log):"
grep -a "SPEECH OUTPUT" "$log" || echo "(nothing)"
