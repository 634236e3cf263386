#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says of practice on the desktop, in Bokmål and in Nynorsk.

For each standard, runs tools/orca_listen.sh with the program under that
LANGUAGE and presses, while the first sentence is on show: P (the flight
held, so that it does not move on between two keys), O (practice on),
Right (the second sentence, which asks), its answer, right; Tab to
Setninger, Space, End (the last sentence), Return (the fifteenth, which
asks), its answer, wrong; and Right to the farewell. Orca must say the question once after each
sentence that asks, each feedback once, and the score, one of fifteen,
once, each as the standard words it (lesson.json).

Then, in Bokmål, the articles: P (held), O, Tab to the choice of what is
asked, Down (Artikkel), Page Down (the second sentence, which asks), Shift+Tab
to the grid of the chart's articles, the arrows to the article the lesson
gives, Return (right); Setninger to the fifteenth, which asks, and Right to
the farewell unanswered. Orca must say "Hvilken artikkel?" after each of
the two, the feedback and the score once each, and neither sentence whole
while its article is asked. Skips (status 77) only
where Orca or the desktop's stack is missing; ends with status 75 only
where Orca never began to listen (retry_stack.sh runs it again).

Usage: orca_practice_test.py path/to/sommerfugl path/to/tools/orca_listen.sh
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from lesson_facts import LESSON, ZONES  # noqa: E402
from orca_keys_test import ORCA_LISTENING, STACK_DID_NOT_START, orca_came_up, tidy  # noqa: E402
from orca_keys_test import listen as listen_keys  # noqa: E402

# The first sentence is on show when the keys begin: Right brings the second.
FIRST_CASE = ZONES[1]["case"]
LAST_CASE = ZONES[-1]["case"]
OTHER = {"Dativ": "Akkusativ", "Akkusativ": "Dativ"}
KEY_OF = LESSON["practice"]["keys"]
# What Orca calls a notification: in English, and in Norwegian as Orca's own
# catalogues have it under LANGUAGE=nb and LANGUAGE=nn.
NOTIFICATION = re.compile(r"^(notification|varsling|melding) ")


def keys():
    first = KEY_OF[FIRST_CASE].lower()  # right
    last = KEY_OF[OTHER[LAST_CASE]].lower()  # wrong
    # From Start: Slutt, the choice of what is asked, Forrige, Neste, Setninger.
    return ["p", "o", "Right", first] + ["Tab"] * 5 + ["space", "End", "Return", last, "Right"]


def expected(language):
    words = LESSON["practice"][language]
    # One of fifteen right: the score line of lesson.json with the count the keys give.
    score = words["score"].replace("12", "1", 1)
    return [(words["question"], 2), (words["right"][FIRST_CASE], 1), (words["wrong"][LAST_CASE], 1), (score, 1)]


# The articles, asked of the second sentence and answered right from the keyboard.
ARTICLE_QUESTION = "Hvilken artikkel?"
ARTICLE = ZONES[1]["gapArticles"][0]
CELLS = [cell["name"] for cell in LESSON["articles"]]  # in the chart's order: four to a row
ARTICLE_CELL = next(cell["name"] for cell in LESSON["articles"] if cell["caption"] == ARTICLE["article"]
                    and cell["case"] == ARTICLE["case"] and cell["gender"] == ARTICLE["gender"])


def article_keys():
    """From the grid's first cell to the article's, then Return."""
    row, column = divmod(CELLS.index(ARTICLE_CELL), 4)
    return (["p", "o", "Tab", "Tab", "Down", "Next", "shift+Tab"] + ["Down"] * row + ["Right"] * column
            + ["Return", "shift+Tab", "space", "End", "Return", "Right"])


def article_expected():
    """Worded as the case's feedback in lesson.json, with the article and its gender."""
    words = LESSON["practice"]["nb"]
    verdict, rest = words["right"][ARTICLE["case"]].split(": ", 1)
    case_word, why = rest.split(" – ", 1)
    feedback = "%s: %s – %s, %s: %s" % (verdict, ARTICLE["article"], case_word, ARTICLE["gender"], why)
    return [(ARTICLE_QUESTION, 2), (feedback, 1), (words["score"].replace("12", "1", 1), 1)]


def plain(text):
    """Orca ends news with a full stop of its own."""
    return text.rstrip(".").strip()


def heard(pressed, language, what):
    """Orca's log of the keys pressed: when each key went, all it said, and its notifications.

    Ends the test with status 75 where the stack under it failed to listen.
    The keys go to the window that has the focus: where Orca did not say the
    Start button, which has the focus as the window opens, before the first
    key, the window never had it (a slow start on a loaded machine), and the
    keys went nowhere; it listens once more, and where that fails too the
    stack did not come up."""
    for attempt in (1, 2):
        try:
            out, keys_at, speech = listen_keys(sys.argv[1], sys.argv[2], pressed, language)
        except subprocess.TimeoutExpired:
            print("STACK: Orca's listening did not end in time %s" % what)
            sys.exit(STACK_DID_NOT_START)
        print(out)
        if not orca_came_up(out):
            print("STACK: Orca never began to listen (no %r in its log)" % ORCA_LISTENING)
            sys.exit(STACK_DID_NOT_START)
        first_key = keys_at[0][1] if keys_at else float("inf")
        if any(when < first_key and text.startswith("Start") for when, text in speech):
            break
        print("STACK: Orca did not say the Start button before the first key %s (attempt %d)" % (what, attempt))
    else:
        sys.exit(STACK_DID_NOT_START)
    notes = [plain(NOTIFICATION.sub("", text)) for _, text in speech if NOTIFICATION.match(text)]
    return keys_at, speech, notes


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: orca_practice_test.py path/to/sommerfugl path/to/orca_listen.sh")
    missing = [c for c in ("orca", "Xvfb", "dbus-run-session", "xdotool", "speech-dispatcher")
               if shutil.which(c) is None]
    if missing:
        print("SKIPPED: missing %s (tools/setup.sh installs them)" % " ".join(missing))
        sys.exit(77)
    failures = []
    for language in ("nb", "nn"):
        _, _, notes = heard([(key, None) for key in keys()], language, "under LANGUAGE=%s" % language)
        for text, times in expected(language):
            if notes.count(plain(text)) != times:
                failures.append("LANGUAGE=%s: Orca said %r %d times, not %d; its notifications: %s"
                                % (language, text, notes.count(plain(text)), times, notes))
    pressed = [(key, None) for key in article_keys()]
    keys_at, speech, notes = heard(pressed, "nb", "for the articles")
    for text, times in article_expected():
        if notes.count(plain(text)) != times:
            failures.append("articles: Orca said %r %d times, not %d; its notifications: %s"
                            % (text, notes.count(plain(text)), times, notes))
    # The sentence whole gives its article away: the second's not before the answer (the first
    # Return), the fifteenth's never, as it is left unanswered.
    answered = next((at for key, at in keys_at if key == "Return"), float("inf"))
    for zone, until in ((ZONES[1], answered), (ZONES[-1], float("inf"))):
        said = plain(zone["spoken"].split(". ")[0])
        whole = [text for when, text in speech if when < until and said in text]
        if whole:
            failures.append("articles: Orca said the sentence whole while its article was asked: %s" % whole)
    if [key for key, _ in keys_at] != [key for key, _ in pressed]:
        failures.append("articles: keys pressed: %s" % keys_at)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        tidy()
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
