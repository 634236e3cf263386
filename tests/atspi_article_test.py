#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole round of the articles on the desktop, as a screen reader's user
plays it over the accessibility bus (AT-SPI).

Øv, then the choice Kasus | Artikkel (radio buttons, Kasus chosen first),
Artikkel through its action; then each sentence, gone to with the key Right
rather than waited for: the sentence is heard with a pause for each gap and
never with the article asked, then "Hvilken artikkel?"; while an article is
asked the message is the sentence with its gaps, the chart's labels keep
their plain colour on screen (their pixels), and its twelve articles are
buttons named by article, gender and case. Each article is answered by
pressing its cell (the articles and their cells from lesson.json; three
answered wrong with the nominative's cell: a sentence's only article, a
contraction's, and the second of sentence 8); the feedback is heard, the
right cell lit on screen (its thicker frame), and a sentence's second
article asked after the first. Once answered, the sentence is heard whole.
At the farewell the score is heard once, and each sentence missed is a
button.

Run by atspi_test.sh, which gives it a virtual display and a session bus.
Usage: atspi_article_test.py path/to/sommerfugl
"""

import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from bus_steps import (LIMIT_STEP, Heard, check, descendants, find,  # noqa: E402
                       finish, key, lesson_colour, on_show, pause, pixel_inside, press, run, start_program,
                       stop_program, wait_for, window_with_focus)
from lesson_facts import LESSON, ZONES  # noqa: E402

WORDS = LESSON["practice"]["nb"]
QUESTION = "Hvilken artikkel?"
KINDS = ["Kasus", "Artikkel"]
# (sentence, article from 0) answered with the cell of the same gender in the nominative's row.
WRONG = {(2, 0), (8, 1), (15, 0)}
MISSED = sorted({sentence for sentence, _ in WRONG})
SCORE = WORDS["score"]  # twelve of fifteen, as lesson.json's score has it
GAP, PAUSE = "___", "…"

ARTICLES = LESSON["articles"]  # the chart's cells, each with what it is heard as
HEARD_AS = {cell["name"]: cell["heard"] for cell in ARTICLES}
ACCESSIBLE_NAME = {item["name"]: item.get("heard", item["caption"])
                   for group in ("prepositions", "genders", "nouns", "articles") for item in LESSON[group]}
NEUTRAL = lesson_colour(LESSON["neutral"])
CASE_COLOUR = {name: lesson_colour(value) for name, value in LESSON["cases"].items()}
BLACK = (0, 0, 0)

HEARD = Heard()
program = None


def cell_of(article):
    return next(cell["name"] for cell in ARTICLES if cell["caption"] == article["article"]
                and cell["case"] == article["case"] and cell["gender"] == article["gender"])


def nominative_of(article):
    return next(cell["name"] for cell in ARTICLES if cell["gender"] == article["gender"]
                and cell["case"] == "Nominativ")


def feedback_of(right, article):
    """Worded as the case's feedback in lesson.json ("Riktig: dativ – på stedet."), with the article and its
    gender: "Riktig: dem – dativ, maskulin: på stedet."."""
    line = WORDS["right" if right else "wrong"][article["case"]]
    verdict, rest = line.split(": ", 1)
    case_word, why = rest.split(" – ", 1)
    return "%s: %s – %s, %s: %s" % (verdict, article["article"], case_word, article["gender"], why)


def gapped_at(zone, part):
    """The sentence as asked for its article part (from 0): those before it in place, as heard."""
    text = zone["gapped"]
    for article in zone["gapArticles"][:part]:
        text = text.replace(GAP, article["article"], 1)
    return text.replace(GAP, PAUSE)


def scenario():
    frame = yield from window_with_focus()
    press(find(frame, "check box", "Øv"))
    kinds = yield from wait_for(lambda: [node for node in descendants(frame) if node.getRoleName() == "radio button"
                                         and node.getState().contains(pyatspi.STATE_SHOWING)],
                                "the choice of what is asked", LIMIT_STEP)
    check([node.name for node in kinds] == KINDS, "the choice is %s" % [node.name for node in kinds])
    check([node.getState().contains(pyatspi.STATE_CHECKED) for node in kinds] == [True, False],
          "Kasus is not chosen first")
    press(kinds[1])
    yield from wait_for(lambda: kinds[1].getState().contains(pyatspi.STATE_CHECKED), "Artikkel chosen", LIMIT_STEP)
    # Held by the learner as well, so that no tick of the flight comes between a key and a look.
    key("p")
    yield from wait_for(lambda: "Pause" in HEARD.shown, "the flight held by P", LIMIT_STEP)

    for number, zone in enumerate(ZONES, start=1):
        # The chart's labels, found while the grid is not answering: the articles' too, lit once it is done.
        labels = {name: node for (role, name), node in on_show(frame).items() if role == "label"}
        lit = [labels.get(ACCESSIBLE_NAME[name]) for name in zone["lit"]]
        check(all(lit), "sentence %d: a label it lights is not on the bus: %s" % (number, zone["lit"]))
        lit = [label for label in lit if label is not None]
        mark = len(HEARD.shown)
        named = len(HEARD.named)
        key("Right")
        for part, article in enumerate(zone["gapArticles"]):
            where = "sentence %d, article %d" % (number, part + 1)
            yield from wait_for(lambda: any(said.endswith(QUESTION) for said in HEARD.since(mark)),
                                "the question at " + where, LIMIT_STEP)
            heard = HEARD.since(mark)
            if part == 0:
                check(heard[:2] == [gapped_at(zone, 0), QUESTION],
                      "%s: heard %s, not the sentence with its gap, then the question" % (where, heard))
            # Not even for a moment, as the name of a notification that is not shown.
            check(all(said not in (zone["spoken"], zone["sentence"]) for said in heard + HEARD.named[named:]),
                  "%s: the sentence whole while it is asked: heard %s, named %s" % (where, heard, HEARD.named[named:]))
            shown = on_show(frame)
            check(("notification", gapped_at(zone, part)) in shown,
                  "%s: the message is not the sentence with its gap: %s" %
                  (where, [name for role, name in shown if role == "notification"]))
            buttons = {name: node for (role, name), node in shown.items() if role == "push button"}
            check(all(cell["heard"] in buttons for cell in ARTICLES), "%s: the chart's articles are not all buttons: %s"
                  % (where, [cell["heard"] for cell in ARTICLES if cell["heard"] not in buttons]))
            for label, name in zip(lit, zone["lit"]):
                check(pixel_inside(label) == NEUTRAL,
                      "%s: %s shows %s while the article is asked" % (where, name, pixel_inside(label)))
            right = (number, part) not in WRONG
            pressed = cell_of(article) if right else nominative_of(article)
            feedback = feedback_of(right, article)
            mark = len(HEARD.shown)
            press(buttons.get(HEARD_AS[pressed]))
            last = part == len(zone["gapArticles"]) - 1
            # The cell as it shows once answered: its button while the sentence asks another, else its label.
            answered = (labels if last else buttons).get(HEARD_AS[cell_of(article)])
            yield from wait_for(lambda: any(said.startswith(feedback) for said in HEARD.since(mark)),
                                "the feedback at " + where, LIMIT_STEP)
            check(sum(said.startswith(feedback) for said in HEARD.since(mark)) == 1,
                  "%s: the feedback heard %s" % (where, HEARD.since(mark)))
            # The right cell framed thicker: its frame shows where the thin one leaves the cell's colour.
            yield from wait_for(lambda: answered.getState().contains(pyatspi.STATE_SHOWING)
                                and pixel_inside(answered, 2) == BLACK, "the right cell lit at " + where, LIMIT_STEP)
            if not right:
                wrong = (labels if last else buttons)[HEARD_AS[pressed]]
                check(pixel_inside(wrong, 2) != BLACK, "%s: the wrong cell lit" % where)
        yield from wait_for(lambda: zone["spoken"] in HEARD.since(mark), "sentence %d heard whole" % number,
                            LIMIT_STEP)
        yield from wait_for(lambda: all(pixel_inside(label) == CASE_COLOUR[zone["case"]] for label in lit),
                            "sentence %d's labels lit in the %s" % (number, zone["case"]), LIMIT_STEP)
        check(("push button", ARTICLES[0]["heard"]) not in on_show(frame),
              "sentence %d: the articles still answer once it is done" % number)

    mark = len(HEARD.shown)
    key("Right")
    yield from wait_for(lambda: SCORE in HEARD.since(mark), "the score at the farewell", LIMIT_STEP)
    yield from pause(0.6)
    check(HEARD.since(mark).count(SCORE) == 1, "at the farewell heard %s" % HEARD.since(mark))
    for number in MISSED:
        check(find(frame, "push button", ZONES[number - 1]["sentence"]) is not None,
              "no button for sentence %d, missed" % number)
    check(find(frame, "push button", ZONES[0]["sentence"]) is None, "sentence 1, answered right, is missed")

    press(find(frame, "push button", "Slutt"))
    yield from wait_for(lambda: program.poll() is not None, "the program to end after Slutt", LIMIT_STEP)


def main():
    global program
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_article_test.py path/to/sommerfugl")
    HEARD.listen()
    started = time.monotonic()
    os.environ["LANGUAGE"] = "nb"
    program = start_program(sys.argv[1])
    run(scenario())
    stop_program(program)
    print("notifications shown: %s" % HEARD.shown)
    print("notifications named: %s" % HEARD.named)
    sys.stdout.flush()
    finish(started)


if __name__ == "__main__":
    main()
