#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The desktop window in Nynorsk, as a screen reader meets it over the bus.

Starts the program with LANGUAGE=nn (and a Bokmål locale under it, which
LANGUAGE comes before) and checks, as a client of the accessibility bus: the
window's title, the buttons' descriptions, the case headings and an article
in Nynorsk; the German of the chart unchanged; and that the news the key P
brings (the flight held, then going on) is announced in Nynorsk, tagged as
Nynorsk for a voice.

Run by atspi_test.sh, which gives it a virtual display and a session bus.
Usage: atspi_nynorsk_test.py path/to/sommerfugl
"""

import os
import subprocess
import sys
import time
from collections import namedtuple

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from bus_steps import check, descendants, failures, finish, run, start_program, stop_program, wait_for  # noqa: E402

# Written out in Nynorsk, as a learner who writes Nynorsk reads them.
TITLE = "Vekselspreposisjonane"
DESCRIPTIONS = {"Start": "Startar flyturen på nytt frå byrjinga.", "Slutt": "Avsluttar programmet."}
LABELS = ["Til staden ---> AKKUSATIV", "På staden ---> DATIV", "das, nøytrum, Nominativ", "dem, maskulin, Dativ",
          "ÜBER", "Zimmer"]
HELD, GOING_ON = "Pause", "Held fram"

SHOWING = "object:state-changed:showing"
LIMIT_APPEAR = 15.0
LIMIT_STEP = 15.0

Event = namedtuple("Event", "kind role name")
events = []
program = None


def on_event(event):
    try:
        source = event.source
        if source.getApplication().name != "sommerfugl":
            return
        if event.detail1 == 1:
            events.append(Event(event.type, source.getRoleName(), source.name))
    except Exception:  # the object went away with the program
        pass


def find_application():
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


def announced(name, since):
    return [e for e in events[since:] if e.kind == SHOWING and e.role == "notification" and e.name == name]


def scenario():
    app = yield from wait_for(find_application, "the program on the accessibility desktop", LIMIT_APPEAR, stack=True)
    frame = app.getChildAtIndex(0)
    check(frame.name == TITLE, "the window is named %r, not %r" % (frame.name, TITLE))
    for name, description in DESCRIPTIONS.items():
        button = find(frame, "push button", name)
        if check(button is not None, "no button %r" % name):
            check(button.description == description,
                  "the button %s is described as %r, not %r" % (name, button.description, description))
    for name in LABELS:
        check(find(frame, "label", name) is not None, "no label named %r" % name)

    subprocess.run(["xdotool", "search", "--sync", "--name", TITLE, "windowfocus", "--sync"],
                   check=False, timeout=LIMIT_STEP)
    for news in (HELD, GOING_ON):
        before = len(events)
        subprocess.run(["xdotool", "key", "p"], check=False, timeout=LIMIT_STEP)
        yield from wait_for(lambda: announced(news, before), "the announcement %r" % news, LIMIT_STEP)
    # Its language, for a screen reader that switches voices: Nynorsk.
    news = find(frame, "notification", GOING_ON)
    if check(news is not None, "no notification named %r" % GOING_ON):
        attributes = news.queryText().getAttributes(0)[0]
        check("language:nn-NO" in attributes.replace(" ", ""), "the announcement's text attributes: %r" % attributes)

    program.terminate()


def main():
    global program
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_nynorsk_test.py path/to/sommerfugl")
    os.environ.update(LANGUAGE="nn", LANG="nb_NO.UTF-8")
    # Listening for the changes of name keeps the client's cache of names current.
    pyatspi.Registry.registerEventListener(on_event, SHOWING, "object:property-change:accessible-name")
    started = time.monotonic()
    program = start_program(sys.argv[1])
    run(scenario())
    stop_program(program)
    print("announced by the program:", [e.name for e in events if e.role == "notification"])
    finish(started)


if __name__ == "__main__":
    main()
