#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader meets over the desktop's accessibility bus (AT-SPI).

Starts the program with the toolkit's bridge on and checks, as a client of
the bus: the tree (a frame named by the window's title, the buttons, the
message as a notification, the articles with case and gender); that the
first sentence comes as exactly one notification, in the form it is said
("Ins", not the brackets shown), with its case, before its zone ends; that every change of a name or description comes once; that the
emptying between sentences says nothing; that Start and Slutt work through
their "Press" action; that each key that goes to another sentence (Right,
Left, Page Up, Page Down) brings that sentence as exactly one notification
with its case, the same sentence again included; and that Slutt ends the
program with status 0.

Run by atspi_test.sh, which gives it a virtual display and a session bus.
Usage: atspi_test.py path/to/sommerfugl
"""

import os
import subprocess
import sys
import time
from collections import namedtuple

import pyatspi

# The steps of a scenario on the bus, shared by the tests that listen there.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from bus_steps import check, descendants, failures, finish, run, start_program, stop_program, wait_for  # noqa: E402
from lesson_facts import ARTICLES_HEARD as ARTICLES, ZONES, caption  # noqa: E402

TITLE = "Vekselspreposisjonene"
AT_REST = "Melding"
# The first sentence as it is said: the screen shows "In( da)s Zimmer ...".
FIRST = ZONES[0]["spoken"]
FIRST_CASE = ZONES[0]["case"]
# The labels that the first sentence lights, by the captions they are named by.
FIRST_LIT = [caption(name) for name in ZONES[0]["lit"]]
SECOND = ZONES[1]["spoken"]
SECOND_CASE = ZONES[1]["case"]

SHOWING = "object:state-changed:showing"
NAME = "object:property-change:accessible-name"
DESCRIPTION = "object:property-change:accessible-description"

# Limits for waiting only: far beyond the lesson's own pace, reached only by a fault.
LIMIT_APPEAR = 15.0
LIMIT_ZONE = 40.0
LIMIT_STEP = 15.0

Event = namedtuple("Event", "time kind role name description detail")

events = []
program = None
started = 0.0


def on_event(event):
    try:
        source = event.source
        if source.getApplication().name != "sommerfugl":
            return
        events.append(Event(time.monotonic() - started, event.type, source.getRoleName(), source.name,
                            source.description, event.detail1))
    except Exception:  # the object went away with the program
        pass


def notifications_shown(since=0):
    return [e for e in events[since:] if e.kind == SHOWING and e.role == "notification" and e.detail == 1]


def changes(kind, role, name=None, since=0):
    return [e for e in events[since:]
            if e.kind == kind and e.role == role and (name is None or e.name == name)]


def find_application():
    """The program once its window is on the desktop with its controls."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "sommerfugl" and app.childCount >= 1:
            window = app.getChildAtIndex(0)
            if window is not None and any(node.name == "Slutt" for node in descendants(window)):
                return app
    return None


def find(frame, role, name):
    for node in descendants(frame):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for i, name in enumerate(names):
        if name.lower() == "press":
            action.doAction(i)
            return True
    failures.append("%s offers no Press action, only %s" % (button.name, names))
    return False


def check_tree(app):
    check(app.childCount >= 1, "the program has no window on the accessibility desktop")
    frame = app.getChildAtIndex(0)
    check(frame.getRoleName() == "frame", "the window is a %s, not a frame" % frame.getRoleName())
    check(frame.name == TITLE, "the window is named %r, not by its title" % frame.name)
    nodes = list(descendants(frame))
    unnamed = [n.getRoleName() for n in nodes if not n.name]
    check(not unnamed, "controls without a name: %s" % unnamed)
    for role, name in [("push button", "Start"), ("push button", "Slutt"), ("notification", AT_REST),
                       ("label", "ÜBER"), ("label", "Zimmer")] + [("label", a) for a in ARTICLES]:
        check(find(frame, role, name) is not None, "no %s named %r" % (role, name))
    for name in ("Start", "Slutt"):
        button = find(frame, "push button", name)
        if button is not None:
            check(button.description, "the button %s has no description" % name)
    return frame


def scenario():
    app = yield from wait_for(find_application, "the program on the accessibility desktop", LIMIT_APPEAR, stack=True)
    frame = check_tree(app)

    # The first sentence's zone: from the start until the message empties.
    yield from wait_for(lambda: notifications_shown(), "the first sentence", LIMIT_ZONE)
    # Its language, for a screen reader that switches voices: German.
    message = find(frame, "notification", FIRST)
    if check(message is not None, "no notification named %r while it is shown" % FIRST):
        attributes = message.queryText().getAttributes(0)[0]
        print("the first sentence's text attributes: %r" % attributes)
        check("language:de" in attributes.replace(" ", ""), "the sentence's text attributes: %r" % attributes)
    yield from wait_for(lambda: changes(NAME, "notification", AT_REST), "the end of the first zone", LIMIT_ZONE)
    # The emptying repaints the message and then the lit labels; their events
    # may still be on their way when the message's new name has arrived.
    yield from wait_for(lambda: all(len(changes(DESCRIPTION, role, name)) >= 2
                                    for role, name in [("notification", None)] + [("label", n) for n in FIRST_LIT]),
                        "the emptying's description changes", LIMIT_STEP)
    zone_end = len(events)
    shown = notifications_shown()
    if check(len(shown) == 1, "the first zone brought %d notifications, not one: %s" % (len(shown), shown)):
        check(shown[0].name == FIRST, "the first notification said %r" % shown[0].name)
        check(shown[0].description == FIRST_CASE,
              "the first sentence came with the case %r, not %s" % (shown[0].description, FIRST_CASE))
    # One event per change: the sentence, then its emptying.
    check([e.name for e in changes(NAME, "notification")] == [FIRST, AT_REST],
          "name changes of the message: %s" % changes(NAME, "notification"))
    check([e.description for e in changes(DESCRIPTION, "notification")] == [FIRST_CASE, ""],
          "description changes of the message: %s" % changes(DESCRIPTION, "notification"))
    for name in FIRST_LIT:
        check([e.description for e in changes(DESCRIPTION, "label", name)] == [FIRST_CASE, ""],
              "description changes of %s: %s" % (name, changes(DESCRIPTION, "label", name)))

    # What is heard never has the brackets that the screen shows.
    check(not [e for e in events if e.role == "notification" and any(c in (e.name or "") for c in "()")],
          "a notification was named with brackets")

    # Start through its action: the flight begins again, so the next
    # notification is the first sentence again, once, and not the second.
    before_start = len(events)
    check(not notifications_shown(zone_end), "the emptying was announced")
    press(find(frame, "push button", "Start"))
    yield from wait_for(lambda: notifications_shown(before_start), "a notification after Start", LIMIT_STEP)
    settle = time.monotonic() + 0.5
    yield from wait_for(lambda: time.monotonic() > settle, "a moment", 1.0)
    again = notifications_shown(before_start)
    check([(e.name, e.description) for e in again] == [(FIRST, FIRST_CASE)],
          "after Start the notifications were %s" % again)

    # The keys that go from sentence to sentence, pressed on the window as a
    # learner does: each brings its sentence once, with its case, and Left
    # on the first sentence brings the first sentence again, heard again.
    subprocess.run(["xdotool", "search", "--sync", "--name", TITLE, "windowfocus", "--sync"],
                   check=False, timeout=LIMIT_STEP)
    for key, heard in [("Right", (SECOND, SECOND_CASE)), ("Left", (FIRST, FIRST_CASE)),
                       ("Prior", (FIRST, FIRST_CASE)), ("Next", (SECOND, SECOND_CASE))]:
        before_key = len(events)
        subprocess.run(["xdotool", "key", key], check=False, timeout=LIMIT_STEP)
        yield from wait_for(lambda: notifications_shown(before_key), "a notification after the key " + key,
                            LIMIT_STEP)
        settle = time.monotonic() + 0.5
        yield from wait_for(lambda: time.monotonic() > settle, "a moment", 1.0)
        after_key = notifications_shown(before_key)
        check([(e.name, e.description) for e in after_key] == [heard],
              "after the key %s the notifications were %s" % (key, after_key))

    # Slutt through its action ends the program, with status 0.
    press(find(frame, "push button", "Slutt"))
    yield from wait_for(lambda: program.poll() is not None, "the program to end after Slutt", LIMIT_STEP)
    check(program.returncode == 0, "the program ended with status %s" % program.returncode)


def main():
    global program, started
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_test.py path/to/sommerfugl")
    for kind in (SHOWING, NAME, DESCRIPTION):
        pyatspi.Registry.registerEventListener(on_event, kind)

    started = time.monotonic()
    program = start_program(sys.argv[1])
    run(scenario())
    stop_program(program)
    print("heard from the program (seconds after its start):")
    for e in events:
        print("  %6.2f %s %s %r %r %s" % (e.time, e.kind.split(":")[-1], e.role, e.name, e.description, e.detail))
    finish(started)


if __name__ == "__main__":
    main()
