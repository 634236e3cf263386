#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole round of practice on the desktop, as a screen reader's user plays
it over the accessibility bus (AT-SPI).

Øv through its Press action; then each sentence, gone to with the key Right
rather than waited for: the sentence is heard, then the question, each once;
while the question stands the sentence's labels keep their plain colour on
screen (their pixels); the answer by its button (Dativ or Akkusativ, right
for twelve sentences and wrong for three, the cases from lesson.json); the
feedback heard once; the labels lit in the sentence's case. At the
farewell the score is heard once, and each sentence missed is a button.
Then Setninger by the keyboard alone: Tab to it, Space opens the list
of the fifteen sentences, Down to the eighth and Enter go there; opened
once more, the list marks the eighth as the one on show. (Escape's closing
it is the offscreen window's test: a menu that closes says nothing on the bus.)

Run by atspi_test.sh, which gives it a virtual display and a session bus.
Usage: atspi_practice_test.py path/to/sommerfugl
"""

import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from bus_steps import (LIMIT_STEP, Heard, check, find, finish, key, lesson_colour, pixel_inside,  # noqa: E402
                       press, run, start_program, stop_program, wait_for, window_with_focus)
from lesson_facts import LESSON, ZONES, caption  # noqa: E402

WORDS = LESSON["practice"]["nb"]
QUESTION = WORDS["question"]
WRONG = {3, 8, 12}  # twelve of fifteen right, as lesson.json's score has it

# The chart's labels by what a screen reader calls them: an article by what
# it is heard as, every other label by its caption.
ACCESSIBLE_NAME = {item["name"]: item.get("heard", item["caption"])
                   for group in ("prepositions", "genders", "nouns", "articles") for item in LESSON[group]}

NEUTRAL = lesson_colour(LESSON["neutral"])
CASE_COLOUR = {name: lesson_colour(value) for name, value in LESSON["cases"].items()}

HEARD = Heard()
shown = HEARD.shown  # the names of the notifications shown, in order
focused = HEARD.focused  # what had the focus, in order
program = None
started = 0.0


def heard_since(since):
    return shown[since:]


def scenario():
    frame = yield from window_with_focus()
    # A button that stays pressed in: to the toolkit's bridge, a check box.
    press(find(frame, "check box", "Øv"))
    # Held by the learner as well, so that no tick of the flight comes between
    # a key and a look; the question's hold and the learner's are apart.
    key("p")
    yield from wait_for(lambda: "Pause" in shown, "the flight held by P", LIMIT_STEP)
    for number, zone in enumerate(ZONES, start=1):
        lit = [find(frame, "label", ACCESSIBLE_NAME[name]) for name in zone["lit"]]
        check(all(lit), "sentence %d: a label it lights is not on the bus: %s" % (number, zone["lit"]))
        before = len(shown)
        key("Right")
        yield from wait_for(lambda: QUESTION in heard_since(before), "the question at sentence %d" % number,
                            LIMIT_STEP)
        heard = heard_since(before)
        check(heard[:2] == [zone["spoken"], QUESTION],
              "sentence %d: heard %s, not the sentence and then the question" % (number, heard))
        for label, name in zip(lit, zone["lit"]):
            if label is not None:
                check(pixel_inside(label) == NEUTRAL,
                      "sentence %d: %s shows %s while the question stands" % (number, caption(name),
                                                                              pixel_inside(label)))
        right = zone["case"]
        given = right if number not in WRONG else ("Akkusativ" if right == "Dativ" else "Dativ")
        feedback = WORDS["wrong" if number in WRONG else "right"][right]
        before = len(shown)
        press(find(frame, "push button", WORDS["answers"][given]))
        yield from wait_for(lambda: feedback in heard_since(before), "the feedback at sentence %d" % number,
                            LIMIT_STEP)
        lit_now = [label for label in lit if label is not None]
        yield from wait_for(lambda: all(pixel_inside(label) == CASE_COLOUR[right] for label in lit_now),
                            "sentence %d's labels lit in the %s" % (number, right), LIMIT_STEP)
        check(heard_since(before).count(feedback) == 1, "sentence %d: the feedback heard %s" %
              (number, heard_since(before)))

    before = len(shown)
    key("Right")
    yield from wait_for(lambda: WORDS["score"] in heard_since(before), "the score at the farewell", LIMIT_STEP)
    pause_until = time.monotonic() + 0.6
    yield from wait_for(lambda: time.monotonic() > pause_until, "a moment", 1.0)
    check(heard_since(before).count(WORDS["score"]) == 1, "at the farewell heard %s" % heard_since(before))
    for number in sorted(WRONG):
        check(find(frame, "push button", ZONES[number - 1]["sentence"]) is not None,
              "no button for sentence %d, missed" % number)

    # Setninger by the keyboard alone.
    setninger = find(frame, "push button", "Setninger")
    for _ in range(20):
        if setninger.getState().contains(pyatspi.STATE_FOCUSED):
            break
        key("Tab")
        settle = time.monotonic() + 0.2
        yield from wait_for(lambda: time.monotonic() > settle, "a moment", 1.0)
    check(setninger.getState().contains(pyatspi.STATE_FOCUSED), "Tab does not reach Setninger")

    def open_list():
        key("space")
        return (yield from wait_for(menu_items, "the list of the sentences", LIMIT_STEP))

    items = yield from open_list()
    check([item.name for item in items] == [zone["sentence"] for zone in ZONES],
          "the list holds %s" % [item.name for item in items])
    before = len(shown)
    key(*(["Down"] * 7 + ["Return"]))
    yield from wait_for(lambda: ZONES[7]["spoken"] in heard_since(before), "sentence 8 from the list", LIMIT_STEP)
    items = yield from open_list()
    marked = [item.name for item in items if item.getState().contains(pyatspi.STATE_CHECKED)]
    check(marked == [ZONES[7]["sentence"]], "the list marks %s as on show, not sentence 8" % marked)
    key("Escape")

    press(find(frame, "push button", "Slutt"))
    yield from wait_for(lambda: program.poll() is not None, "the program to end after Slutt", LIMIT_STEP)


def menu_items():
    """The items of the list of sentences while it is open, by the item that has the focus: a menu
    that pops up is no child of the program's on the bus."""
    if not focused or "menu item" not in focused[-1].getRoleName():
        return []
    menu = focused[-1].parent
    return [menu.getChildAtIndex(i) for i in range(menu.childCount)]


def main():
    global program, started
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_practice_test.py path/to/sommerfugl")
    HEARD.listen()
    started = time.monotonic()
    env_language = os.environ.get("LANGUAGE")
    os.environ["LANGUAGE"] = "nb"
    program = start_program(sys.argv[1])
    if env_language is None:
        del os.environ["LANGUAGE"]
    else:
        os.environ["LANGUAGE"] = env_language
    run(scenario())
    stop_program(program)
    print("notifications shown: %s" % shown)
    sys.stdout.flush()
    finish(started)


if __name__ == "__main__":
    main()
