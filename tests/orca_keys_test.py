#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says when a learner goes from sentence to sentence on the desktop.

Runs tools/orca_listen.sh, which starts Orca and the program on a virtual
display of their own and presses the keys Right, Right, Left, Page Up,
Page Up and Page Down on the window, each once Orca has answered the one
before and is no longer at work, from when the first
sentence is on show. After each key Orca must speak that key's sentence
exactly once, in the form it is said, followed by its case: the first
sentence again after the second Page Up too. With --nynorsk the program
runs under LANGUAGE=nn, and the keys Right, P and P must be heard as the
second sentence with its case, then "Pause" and "Held fram", the Nynorsk
news of the flight held and let go, each once; and the Start button's
description, heard as the window opens, must be its Nynorsk one. Skips (status 77) only where
Orca or the desktop's stack is missing; ends with status 75 only where Orca never began to listen
(retry_stack.sh runs it again).

Usage: orca_keys_test.py [--nynorsk] path/to/sommerfugl path/to/tools/orca_listen.sh
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from lesson_facts import ZONES  # noqa: E402

# The first three sentences, as said, with their case.
FIRST, SECOND, THIRD = ((zone["spoken"], zone["case"]) for zone in ZONES[:3])
# Each key, and the news Orca must say once after it: a sentence with the
# case that follows it, or a piece of news alone (None).
KEYS = [("Right", SECOND), ("Right", THIRD), ("Left", SECOND), ("Prior", FIRST), ("Prior", FIRST), ("Next", SECOND)]
NYNORSK_KEYS = [("Right", SECOND), ("p", ("Pause", None)), ("p", ("Held fram", None))]
# Said as the window opens with the focus on Start, in Nynorsk: the button's description.
NYNORSK_START = "Startar flyturen på nytt frå byrjinga."
# What Orca calls a notification, in English and, under LANGUAGE=nn, in Norwegian.
NOTIFICATION = re.compile(r"^(notification|melding) ")

KEY_LINE = re.compile(r"^key (\S+) at (\d\d:\d\d:\d\d\.\d+)")
LOG_LINE = re.compile(r"^what Orca spoke \(log: (.*)\):$", re.MULTILINE)
# What Orca 43 writes in its debug log as it begins to listen to the desktop.
ORCA_LISTENING = "ORCA: Starting registry"
# The stack under the test did not come up: retry_stack.sh runs the test again.
STACK_DID_NOT_START = 75
SPEECH_LINE = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'\s*(\{.*)?$")


def seconds(clock):
    hours, minutes, rest = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


# What each listening printed, for its folder to be removed once the test has passed.
listened = []


def listen(program, listener, keys, language):
    env = dict(os.environ, LANGUAGE=language) if language else None
    out = subprocess.run(["bash", listener, program, "3"] + [key for key, _ in keys],
                         capture_output=True, text=True, timeout=120, env=env).stdout
    listened.append(out)
    keys, speech = [], []
    for line in out.splitlines():
        if match := KEY_LINE.match(line):
            keys.append((match.group(1), seconds(match.group(2))))
        elif match := SPEECH_LINE.match(line):
            speech.append((seconds(match.group(1)), match.group(2)))
    return out, keys, speech


def orca_came_up(out):
    """Whether Orca began to listen, by its own debug log."""
    match = LOG_LINE.search(out)
    try:
        with open(match.group(1), encoding="utf-8", errors="replace") as log:
            return ORCA_LISTENING in log.read()
    except (AttributeError, OSError):
        return False


def tidy():
    """Removes the folder of each listening (Orca's log, its settings and the
    session's files), which the listener leaves for a failure to be read:
    called once the test has passed."""
    for out in listened:
        match = LOG_LINE.search(out)
        folder = os.path.dirname(match.group(1)) if match else ""
        if os.path.basename(folder).startswith("orca-listen."):
            shutil.rmtree(folder, ignore_errors=True)


def heard_once(keys, speech, expected):
    """What went wrong: each key's news must be spoken once, a sentence with its case."""
    failures = []
    if [key for key, _ in keys] != [key for key, _ in expected]:
        failures.append("keys pressed: %s" % keys)
    for i, (key, at) in enumerate(keys):
        until = keys[i + 1][1] if i + 1 < len(keys) else float("inf")
        said = [text for when, text in speech if at <= when < until]
        # What Orca says of the key itself ("page up") is its own echo of keys.
        notifications = [j for j, text in enumerate(said) if NOTIFICATION.match(text)]
        sentence, case = expected[i][1]
        heard = [(NOTIFICATION.sub("", said[j]), said[j + 1] if j + 1 < len(said) else "") for j in notifications]
        if case is None:
            # News alone: Orca ends it with a full stop of its own.
            heard = [(news.removesuffix("."), None) for news, _ in heard]
        if heard != [(sentence, case + "." if case else None)]:
            failures.append("after key %d (%s) Orca said %s, not %r once with %r" % (i + 1, key, said, sentence, case))
    return failures


def main():
    args = sys.argv[1:]
    nynorsk = args[:1] == ["--nynorsk"]
    args = args[1:] if nynorsk else args
    if len(args) != 2:
        sys.exit("usage: orca_keys_test.py [--nynorsk] path/to/sommerfugl path/to/orca_listen.sh")
    expected = NYNORSK_KEYS if nynorsk else KEYS
    missing = [c for c in ("orca", "Xvfb", "dbus-run-session", "xdotool", "speech-dispatcher")
               if shutil.which(c) is None]
    if missing:
        print("SKIPPED: missing %s (tools/setup.sh installs them)" % " ".join(missing))
        sys.exit(77)

    out, keys, speech = listen(args[0], args[1], expected, "nn" if nynorsk else None)
    print(out)
    # Orca that never began to listen is the stack failing, not the program;
    # Orca silent once it listens is a failure like any other.
    if not orca_came_up(out):
        print("STACK: Orca never began to listen (no %r in its log)" % ORCA_LISTENING)
        sys.exit(STACK_DID_NOT_START)

    failures = heard_once(keys, speech, expected)
    if nynorsk and keys and [text for when, text in speech if when < keys[0][1]].count(NYNORSK_START) != 1:
        failures.append("before the keys Orca did not say %r once" % NYNORSK_START)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        tidy()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
