#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Read aloud and the pause, heard as a learner and a screen reader hear them.

The program runs with the toolkit's accessibility bridge on, beside a
speech-dispatcher of its own whose protocol log records every command its
clients send. Checks: with read aloud off, the first sentence is shown and
nothing reaches the speech service; the key L is announced "Les opp på",
and the next sentence reaches the service once, in its spoken form, in a
German voice; Start, while that is being said, silences it, begins the
flight again, and its first sentence is said once; L again is announced "Les opp av" and the sentence after that is not
said; the key P is announced "Pause" and again "Fortsetter"; with read
aloud on once more, each of the keys Left, Page Up, Right and Page Down has
its sentence said once, the sentence on show again included; Slutt silences the sentence being said and ends the
program with status 0.

Run by read_aloud_test.sh, which gives it a virtual display, a session bus
and the speech service's configuration.
Usage: read_aloud_test.py path/to/sommerfugl path/to/protocol.log
"""

import os
import re
import subprocess
import sys
import time

import pyatspi

# The steps of a scenario on the bus, shared by the tests that listen there.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from bus_steps import check, descendants, failures, finish, pause, run, start_program, stop_program, wait_for  # noqa: E402

from lesson_facts import ZONES  # noqa: E402

TITLE = "Vekselspreposisjonene"
# The first three sentences as they are said.
FIRST, SECOND, THIRD = (zone["spoken"] for zone in ZONES[:3])
SHOWING = "object:state-changed:showing"
# Listened to as well, so that the bus client's cache of names follows each change.
NAME = "object:property-change:accessible-name"

# Limits for waiting only: far beyond the lesson's own pace, reached only by a fault.
LIMIT_APPEAR = 15.0
LIMIT_SENTENCE = 40.0
# The speech module lists the service's voices (thousands) when it is first
# reached: seconds, or minutes in a build with the sanitizers.
LIMIT_SPEECH = float(os.environ.get("READ_ALOUD_SPEECH_LIMIT", "30"))
LIMIT_STEP = 15.0

notifications = []  # the names of notifications shown, in order
program = None
protocol_log = None


def on_event(event):
    try:
        source = event.source
        if source.getApplication().name != "sommerfugl":
            return
        if event.type == SHOWING and source.getRoleName() == "notification" and event.detail1 == 1:
            notifications.append(source.name)
    except Exception:  # the object went away with the program
        pass


def speech_commands():
    """What the clients sent the speech service, in order: (command, value)
    for the language, the voice, each text said and each cancel; and each
    time the service began to speak."""
    try:
        with open(protocol_log, encoding="utf-8", errors="replace") as log:
            lines = log.read().splitlines()
    except FileNotFoundError:
        return []
    commands = []
    # What the clients sent (DATA), and the service's news that it began to speak (REPLY 701).
    data = []
    for line in lines:
        sent = re.search(r"DATA:\|(.*)$", line)
        if sent:
            data.append(sent.group(1))
        elif re.search(r"REPLY:\|701[ -]", line):
            data.append(None)
    speaking = None
    for line in data:
        if line is None:
            if speaking is None:
                commands.append(("begin", None))
            continue
        if speaking is not None:
            if line == ".":
                commands.append(("speak", "\n".join(speaking)))
                speaking = None
            else:
                speaking.append(line)
            continue
        upper = line.upper()
        if upper == "SPEAK":
            speaking = []
        elif upper.startswith("SET SELF LANGUAGE "):
            commands.append(("language", line.split(" ", 3)[3]))
        elif upper.startswith("SET SELF SYNTHESIS_VOICE "):
            commands.append(("voice", line.split(" ", 3)[3]))
        elif upper.startswith("CANCEL"):
            commands.append(("cancel", line))
    return commands


def said():
    return [value for kind, value in speech_commands() if kind == "speak"]


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "sommerfugl" and app.childCount >= 1:
            return app
    return None


def press(frame, name):
    for node in descendants(frame):
        if node.getRoleName() == "push button" and node.name == name:
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i).lower() == "press":
                    action.doAction(i)
                    return
    failures.append("no button %s to press" % name)


def key(name):
    subprocess.run(["xdotool", "key", name], check=False)


def scenario():
    app = yield from wait_for(find_application, "the program on the accessibility desktop", LIMIT_APPEAR,
                               stack=True)
    frame = app.getChildAtIndex(0)
    # With no window manager the window is never active: give it the keyboard.
    subprocess.run(["xdotool", "search", "--sync", "--name", TITLE, "windowfocus", "--sync"],
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # Off at the start: the first sentence is shown, and nothing is said.
    yield from wait_for(lambda: FIRST in notifications, "the first sentence", LIMIT_SENTENCE)
    yield from pause(1.0)
    check(not said(), "read aloud was off, yet the speech service heard %s" % said())

    # L: announced; the next sentence is said once, as spoken, in German.
    key("l")
    yield from wait_for(lambda: "Les opp på" in notifications, "the news that read aloud is on", LIMIT_STEP)
    yield from wait_for(lambda: SECOND in said(), "the second sentence said aloud", LIMIT_SENTENCE + LIMIT_SPEECH)
    commands = speech_commands()
    settings = dict((kind, value) for kind, value in commands[:commands.index(("speak", SECOND))]
                    if kind in ("language", "voice"))
    check(settings.get("language", "").lower().startswith("de"),
          "the sentence was said in the language %r" % settings.get("language"))
    check(settings.get("voice", "").startswith("German"), "the sentence was said by the voice %r" % settings.get("voice"))

    # Start while it is being said: silenced, and the new flight's first
    # sentence is said once.
    yield from wait_for(lambda: ("begin", None) in speech_commands()[speech_commands().index(("speak", SECOND)):],
                        "the speech service to begin the second sentence", LIMIT_STEP)
    press(frame, "Start")
    yield from wait_for(lambda: FIRST in said(), "the first sentence said after Start", LIMIT_SENTENCE)
    yield from pause(1.0)
    check(said() == [SECOND, FIRST], "the speech service heard %s, not each sentence once" % said())
    commands = [kind for kind, _ in speech_commands() if kind in ("speak", "cancel")]
    check(commands[:3] == ["speak", "cancel", "speak"], "Start did not silence the sentence being said: %s" % commands)

    # P holds the flight and lets it go on, and says so.
    key("p")
    yield from wait_for(lambda: "Pause" in notifications, "the news that the flight is held", LIMIT_STEP)
    key("p")
    yield from wait_for(lambda: "Fortsetter" in notifications, "the news that the flight goes on", LIMIT_STEP)

    # L again: announced, and the next sentence is shown but not said.
    key("l")
    yield from wait_for(lambda: "Les opp av" in notifications, "the news that read aloud is off", LIMIT_STEP)
    shown = notifications.count(SECOND)
    yield from wait_for(lambda: notifications.count(SECOND) > shown, "the second sentence again", LIMIT_SENTENCE)
    yield from pause(1.0)
    check(said() == [SECOND, FIRST], "read aloud was off again, yet the speech service heard %s" % said())

    # Each piece of news once, in order, among the sentences.
    news = [n for n in notifications if n in ("Les opp på", "Les opp av", "Pause", "Fortsetter")]
    check(news == ["Les opp på", "Pause", "Fortsetter", "Les opp av"], "the news heard: %s" % news)


    # On once more, the keys that go to a sentence: each has its sentence
    # said once, the one on show again included.
    key("l")
    yield from wait_for(lambda: notifications.count("Les opp på") == 2, "the news that read aloud is on again",
                        LIMIT_STEP)
    before = len(said())
    for name, sentence in [("Left", FIRST), ("Prior", FIRST), ("Right", SECOND), ("Next", THIRD)]:
        count = len(said())
        key(name)
        yield from wait_for(lambda: len(said()) > count, "a sentence said after the key " + name, LIMIT_STEP)
        yield from pause(0.5)
    check(said()[before:] == [FIRST, FIRST, SECOND, THIRD],
          "after the keys Left, Page Up, Right and Page Down the speech service heard %s" % said()[before:])

    # Slutt while the sentence is being said: silenced.
    yield from wait_for(lambda: ("begin", None) in speech_commands()[speech_commands().index(("speak", THIRD)):],
                        "the speech service to begin the third sentence", LIMIT_STEP)
    press(frame, "Slutt")
    yield from wait_for(lambda: program.poll() is not None, "the program to end after Slutt", LIMIT_STEP)
    check(program.returncode == 0, "the program ended with status %s" % program.returncode)
    after = speech_commands()[speech_commands().index(("speak", THIRD)):]
    check(any(kind == "cancel" for kind, _ in after), "Slutt did not silence the sentence being said: %s" % after)


def main():
    global program, protocol_log
    if len(sys.argv) != 3:
        sys.exit("usage: read_aloud_test.py path/to/sommerfugl path/to/protocol.log")
    protocol_log = sys.argv[2]
    for kind in (SHOWING, NAME):
        pyatspi.Registry.registerEventListener(on_event, kind)

    started = time.monotonic()
    program = start_program(sys.argv[1])
    run(scenario())
    stop_program(program)
    print("notifications heard:", notifications)
    print("what the speech service was sent:")
    for kind, value in speech_commands():
        print("  %s %r" % (kind, value))
    finish(started)


if __name__ == "__main__":
    main()
