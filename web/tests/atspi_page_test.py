#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader meets on the page, over the desktop's accessibility bus.

Opens the page in a real browser window and checks, as a client of the bus:
the tree (the document named by the window's title, the buttons, the live
region); that each sentence comes into the live region once, as one piece
with its case once, and never a case alone; that the emptying says nothing;
that the first sentence comes again after Start as a text that differs from
the region's last one (Orca drops a text inserted again just as it was);
that Slutt is heard (its line comes as an alert, or the window closes); and
that the butterfly's flight sends no events.

Run by screen_reader.sh, which gives it a desktop session of its own.
Usage: atspi_page_test.py --work DIR chromium|firefox path/to/sommerfugl.html
"""

import os
import re
import sys
import time
from collections import namedtuple

import pyatspi

import page_session as session

# The steps of a scenario on the bus, shared by the tests that listen there.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
import bus_steps  # noqa: E402
from bus_steps import check, failures, finish, pause, run, wait_for  # noqa: E402
from lesson_facts import ZONES, recognisable  # noqa: E402

FIRST = recognisable(ZONES[0])
FIRST_CASE = ZONES[0]["case"]
BUTTERFLY = "imgFly"
PAUSE_ANNOUNCER = "kunngjoring"

KINDS = ("object:text-changed:insert", "object:text-changed:delete", "object:children-changed",
         "object:state-changed:showing", "object:property-change:accessible-name",
         "object:property-change:accessible-description")

# What one event said: its source's role, name and id, whether the source
# is in a live region or in the butterfly, and what it carried.
Event = namedtuple("Event", "time kind role name live butterfly data region_text")

events = []
application = None
started = 0.0


def attributes(node):
    try:
        return dict(pair.split(":", 1) for pair in node.getAttributes() if ":" in pair)
    except Exception:
        return {}


def on_event(event):
    try:
        source = event.source
        if source.getApplication().name != application:
            return
        attrs = attributes(source)
        parent = source.parent
        in_butterfly = BUTTERFLY in (attrs.get("id"), attributes(parent).get("id") if parent else None)
        live = "container-live" in attrs
        data = event.any_data
        if isinstance(data, pyatspi.Accessible):
            role = data.getRoleName()
            # An alert says what it holds as it appears.
            said = data.queryText().getText(0, -1) if role in ("alert", "notification") else data.name
            data = "%s %r" % (role, said)
        region_text = None
        if live and event.type.startswith("object:text-changed:insert"):
            region_text = source.queryText().getText(0, -1)
        events.append(Event(time.monotonic() - started, event.type, source.getRoleName(), source.name, live,
                            in_butterfly, data, region_text))
    except Exception:  # the object went away with the page
        pass


def live_inserts(since=0):
    return [e for e in events[since:] if e.live and e.kind.startswith("object:text-changed:insert")]


def announcements(since=0):
    """What Orca would speak from the live region: each insertion with more than blanks, as the whole region."""
    return [e for e in live_inserts(since) if e.data.strip()]


def press(document, name):
    """The focus on the button, then Space; waiting in the event loop, where the bus's news arrives."""
    button = session.focus_button(document, name)
    yield from wait_for(lambda: session.focused(button), "the focus on " + name, session.LIMIT_STEP)
    session.focus_window()  # the display's input focus, which another window may have taken
    session.key_space()


def check_tree(document, expect_descriptions):
    check(document.name == session.TITLE, "the document is named %r" % document.name)
    buttons = {}
    for role, name in session.BUTTONS:
        buttons[name] = session.find(document, role, name)
        check(buttons[name] is not None, "no button %s" % name)
        if expect_descriptions and buttons[name] is not None:
            check(buttons[name].description, "the button %s has no description" % name)
    # The message's live region, besides the one that says Pause and Fortsetter.
    regions = [node for node in session.descendants(document) if attributes(node).get("live") in ("polite",
                                                                                                     "assertive")
               and attributes(node).get("id") != PAUSE_ANNOUNCER]
    check(len(regions) == 1, "%d live regions for the message, not one" % len(regions))


def check_announcement(event, spoken_form):
    text = event.region_text or ""
    check(text.count(FIRST_CASE) == 1, "the sentence came as %r, not with its case %s once" % (text, FIRST_CASE))
    if spoken_form:
        # "In( da)s" is said as the word it is: "Ins".
        check(re.match(r"Ins\b", text) and "(" not in text.replace("(%s)" % FIRST_CASE, ""),
              "the live region says %r, not the spoken form" % text)


def scenario(browser, args):
    session.focus_window()
    # The browser on the bus, showing a document of any kind, is the stack;
    # from then on the page is the page's own: one that never starts (never
    # built, or busy for ever) fails.
    yield from wait_for(lambda: session.application(browser.application), "the browser on the bus",
                        session.LIMIT_BROWSER, stack=True)
    yield from wait_for(lambda: session.browser_document(browser.application), "a document of the browser on the bus",
                        session.LIMIT_BROWSER, stack=True)
    try:
        document = yield from wait_for(lambda: session.find_document(browser.application), "the page on the bus",
                                       session.LIMIT_BROWSER)
    except AssertionError as error:
        raise AssertionError("%s (%s)" % (error, session.not_whole(browser.application))) from None
    check_tree(document, args.descriptions)

    # The first sentence, then Start while it is on show: the message
    # empties without a word, and the first sentence comes again, once, as a
    # text that Orca does not take for the region's last one again.
    yield from wait_for(lambda: announcements(), "the first sentence", session.LIMIT_BROWSER)
    yield from pause(1.0)
    before_start = len(events)
    shown = announcements()
    if check(len(shown) == 1, "the first sentence brought %d announcements, not one: %s" % (len(shown), shown)):
        check(FIRST in shown[0].region_text, "the first announcement said %r" % shown[0].region_text)
        check_announcement(shown[0], args.spoken_form)
    yield from press(document, "Start")
    yield from wait_for(lambda: announcements(before_start), "the first sentence after Start", session.LIMIT_STEP)
    yield from pause(1.0)
    again = announcements(before_start)
    if check(len(again) == 1, "after Start %d announcements, not one: %s" % (len(again), again)):
        check(FIRST in again[0].region_text, "after Start the region said %r" % again[0].region_text)
        check_announcement(again[0], args.spoken_form)
        inserts = live_inserts()
        previous = inserts[inserts.index(again[0]) - 1]
        check(again[0].data != previous.data,
              "after Start the sentence was inserted just as the region's last text, %r: Orca drops it"
              % again[0].data)
    emptied = [e for e in events[before_start:] if e.live and e.kind.startswith("object:text-changed:delete")]
    check(emptied and emptied[0].data == shown[0].data if shown else False,
          "Start did not empty the region: %s" % emptied)

    # Slutt: its line comes as an alert, or the window closes.
    before_end = len(events)
    yield from press(document, "Slutt")

    def heard():
        for e in events[before_end:]:
            # An alert is a notification on the bus in Chromium; it comes with
            # its text, or is added holding it.
            if (e.role in ("alert", "notification") or re.match(r"(alert|notification) ", str(e.data))) \
                    and session.ENDED in "%s %s" % (e.data, e.name):
                return "an alert"
        if not browser.running() or not session.window_open():
            return "the window closing"
        return None
    try:
        how = yield from wait_for(heard, "Slutt to be heard", session.LIMIT_STEP)
        print("Slutt heard as", how)
    except AssertionError as error:
        failures.append(str(error))

    if args.quiet_butterfly:
        fly = [e for e in events if e.butterfly]
        check(not fly, "the butterfly sent %d events, the first %s" % (len(fly), fly[:3]))
    # No case alone, anywhere.
    alone = [e for e in announcements() if re.sub(r"[\W_]+", " ", e.data).strip() in session.CASES]
    check(not alone, "a case came alone: %s" % alone)


def main():
    global application, started
    parser_args = session.arguments(__doc__.splitlines()[0])
    application = session.APPLICATION[parser_args.browser]
    for kind in KINDS:
        pyatspi.Registry.registerEventListener(on_event, kind)
    started = time.monotonic()
    bus_steps.log_steps_since = started
    browser = session.Browser(parser_args.browser, parser_args.page, parser_args.work)
    steps = scenario(browser, parser_args)

    run(steps)
    browser.stop()

    print("live region and butterfly events in %s (seconds after the start):" % parser_args.browser)
    for e in events:
        if e.live or e.butterfly or e.role in ("alert", "notification"):
            print("  %6.2f %s %s %r live=%s fly=%s %r %r" % (e.time, e.kind, e.role, e.name, e.live, e.butterfly,
                                                             e.data, e.region_text))
    print("butterfly events: %d" % sum(1 for e in events if e.butterfly))
    finish(started)


if __name__ == "__main__":
    main()
