#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says when a learner goes from sentence to sentence on the desktop.

Runs tools/orca_listen.sh, which starts Orca and the program on a virtual
display of their own and presses the keys Right, Right, Left, Page Up,
Page Up and Page Down on the window, two seconds apart, while the first
sentence is on show. After each key Orca must speak that key's sentence
exactly once, in the form it is said, followed by its case: the first
sentence again after the second Page Up too. Skips (status 77) only where
Orca or the desktop's stack is missing.

Usage: orca_keys_test.py path/to/sommerfugl path/to/tools/orca_listen.sh
"""

import re
import shutil
import subprocess
import sys

FIRST = ("Ins Zimmer kommt ein Schmetterling. Ins steht für in das.", "Akkusativ")
SECOND = ("Im Zimmer steht ein Tisch. Im steht für in dem.", "Dativ")
THIRD = ("Auf dem Tisch steht eine Vase.", "Dativ")
KEYS = [("Right", SECOND), ("Right", THIRD), ("Left", SECOND), ("Prior", FIRST), ("Prior", FIRST), ("Next", SECOND)]

KEY_LINE = re.compile(r"^key (\S+) at (\d\d:\d\d:\d\d\.\d+)")
SPEECH_LINE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'\s*(\{.*)?$")


def seconds(clock):
    hours, minutes, rest = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


def listen(program, listener):
    out = subprocess.run(["bash", listener, program, "3"] + [key for key, _ in KEYS],
                         capture_output=True, text=True, timeout=120).stdout
    keys, speech = [], []
    for line in out.splitlines():
        if match := KEY_LINE.match(line):
            keys.append((match.group(1), seconds(match.group(2))))
        elif match := SPEECH_LINE.match(line):
            speech.append((seconds(match.group(1)), match.group(2)))
    return out, keys, speech


def heard_once(keys, speech):
    """What went wrong: each key's sentence must be spoken once, with its case."""
    failures = []
    if [key for key, _ in keys] != [key for key, _ in KEYS]:
        failures.append("keys pressed: %s" % keys)
    for i, (key, at) in enumerate(keys):
        until = keys[i + 1][1] if i + 1 < len(keys) else float("inf")
        said = [text for when, text in speech if at <= when < until]
        # What Orca says of the key itself ("page up") is its own echo of keys.
        notifications = [j for j, text in enumerate(said) if text.startswith("notification ")]
        sentence, case = KEYS[i][1]
        heard = [(said[j][len("notification "):], said[j + 1] if j + 1 < len(said) else "") for j in notifications]
        if heard != [(sentence, case + ".")]:
            failures.append("after key %d (%s) Orca said %s, not %r once with %r" % (i + 1, key, said, sentence, case))
    return failures


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: orca_keys_test.py path/to/sommerfugl path/to/orca_listen.sh")
    missing = [c for c in ("orca", "xvfb-run", "dbus-run-session", "xdotool", "speech-dispatcher")
               if shutil.which(c) is None]
    if missing:
        print("SKIPPED: missing %s (tools/setup.sh installs them)" % " ".join(missing))
        sys.exit(77)

    # Orca that never said a word is the stack failing, not the program: once more.
    for attempt in (1, 2):
        out, keys, speech = listen(sys.argv[1], sys.argv[2])
        if speech:
            break
        print("attempt %d: Orca said nothing at all" % attempt)
    print(out)

    failures = heard_once(keys, speech)
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
