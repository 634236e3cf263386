#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca itself says of the page, in a real browser window.

Runs Orca (its speech going nowhere, its debug log kept line by line) and
the page, lets the first sentence come, presses Start before the second,
waits for the first sentence again and then the second; then goes from
sentence to sentence: Forrige setning (the first), Forrige setning again
(the first once more: the same sentence asked for again), Neste setning
(the second); then practice: Øv, the list Setninger and its link to the
last sentence, which asks "Dativ eller akkusativ?", Dativ (a wrong answer),
and Neste setning to the farewell and its score; then the article: Artikkel,
the list's link to a late sentence, which asks "Hvilken artikkel?", answered
from the keyboard on the chart's cells (Tab to the grid, the arrows, Enter)
wrong, Neste setning to the next, answered right, and Neste setning to the
farewell and its score; and presses Slutt. Then
checks the lines Orca spoke: each sentence once each time it comes, with its
case once and the case never alone; the first sentence again after Start
and after each jump to it; the second with its case; practice's question,
its feedback and the score once each; each article's question, its
sentence with the gap and its feedback once each, the article never heard
while it is asked, and the round's score once; and Slutt heard, as its line
or as the window closing.

With --lang nn the page opens in Nynorsk, and the scenario is the news of
the pause instead: once the first sentence has come, the focus goes to
Pause and it is pressed twice, and Orca must say the Nynorsk news
"Pause" and "Held fram" once each, and the Pause button's Nynorsk
description as it gets the focus, never the Bokmål.

Run by screen_reader.sh, which gives it a desktop session of its own.
Usage: orca_page_test.py --work DIR chromium|firefox path/to/sommerfugl.html [--lang nn]
"""

import builtins
import json
import pathlib
import re
import subprocess
import sys
import time

import page_session as session
from bus_steps import StackDidNotStart, finish  # noqa: E402  (page_session has put its folder on the path)
from lesson_facts import LESSON, ZONES, recognisable  # noqa: E402

# Enough of each sentence to know it in either form, shown or spoken.
FIRST, SECOND = recognisable(ZONES[0]), recognisable(ZONES[1])
FIRST_CASE, SECOND_CASE = ZONES[0]["case"], ZONES[1]["case"]
# Practice: the last sentence, asked and answered Dativ, then the farewell's score.
LAST = ZONES[-1]
PRACTICE = (session.QUESTION, session.feedback(LAST["case"] == "Dativ", LAST["case"]),
            session.score(1 if LAST["case"] == "Dativ" else 0, len(ZONES)))

# The article, asked on the chart's cells: the last two sentences with one
# article after their preposition, the first answered wrong (the cell of the
# article's gender in the other case's row), the second right; then the
# farewell's score of that round.
ARTICLE_SENTENCES = [number for number, zone in enumerate(ZONES, 1) if len(zone["gapArticles"]) == 1][-2:]
ARTICLE_RIGHT = [False, True]
# The chart's article cells in their order, rows by case, a column for each gender.
CELLS = LESSON["articles"]
COLUMNS = len(LESSON["genders"])


def cell_of(article, right):
    case = article["case"] if right else next(case for case in ("Dativ", "Akkusativ") if case != article["case"])
    return next(i for i, cell in enumerate(CELLS) if cell["gender"] == article["gender"] and cell["case"] == case
                and (cell["caption"] == article["article"]) == right)


def gapped_form(number):
    """The sentence as heard while its article is asked: each gap a pause."""
    return ZONES[number - 1]["gapped"].replace("___", "…")


def article_asked(number):
    """What a learner must not hear while the article of sentence `number` is
    asked: its preposition with the article, and the sentence whole."""
    zone = ZONES[number - 1]
    before = [part.split()[-1] for part in zone["gapped"].split("___")[:-1]]
    whole = zone["spoken"].split(". ")[0].rstrip(".")
    return [f"{word} {article['article']}" for word, article in zip(before, zone["gapArticles"])] + [whole]


class Done(Exception):
    """A scenario that ends before the whole one."""


# One line of speech in the log, with or without the voice it was spoken in.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?:\s*\{.*\})?\s*$", re.MULTILINE)


class Orca:
    """Orca with a settings folder of its own and a debug log written line by line."""

    def __init__(self, work):
        work = pathlib.Path(work)
        self.log = work / "orca-debug.log"
        self.read = 0
        self.lines = []
        settings = work / "orca"
        settings.mkdir(exist_ok=True)
        # Left to itself, Orca reads a page aloud from top to bottom once it
        # has loaded (a minute of it here), its caret and the browser's focus
        # moving on with it; a key stops the reading, and Orca then puts the
        # focus where it stopped, between the key's press and its release:
        # the button the key was for is not pressed. This listener has that
        # reading turned off; the page's news are heard as before.
        (settings / "user-settings.conf").write_text(json.dumps({
            "general": {"sayAllOnLoad": False},
            "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
            "pronunciations": {},
            "keybindings": {},
        }, indent=4) + "\n")
        # Orca's hang watchdog may end it with SIGKILL: a log opened
        # line-buffered loses nothing it wrote. Orca also refuses to start
        # where any process of the user is called orca, on any display of
        # the machine: this one, alone in its own session, neither looks for
        # others nor takes that name, so that it and an Orca elsewhere on the
        # machine leave each other alone.
        wrapper = work / "orca_line_buffered.py"
        wrapper.write_text("\n".join([
            "import builtins, sys",
            "log = sys.argv[1]",
            "real_open = builtins.open",
            "def line_buffered(file, mode='r', *args, **kwargs):",
            "    if file == log and 'w' in mode:",
            "        return real_open(file, mode, 1)",
            "    return real_open(file, mode, *args, **kwargs)",
            "builtins.open = line_buffered",
            "sys.argv = ['/usr/bin/orca'] + sys.argv[2:]",
            "orca = {'__name__': 'orca_in_its_own_session', '__file__': '/usr/bin/orca'}",
            "exec(compile(real_open('/usr/bin/orca').read(), '/usr/bin/orca', 'exec'), orca)",
            "orca['otherOrcas'] = lambda: []",
            "orca['setProcessName'] = lambda name: None",
            "sys.exit(orca['main']())",
        ]) + "\n")
        self.out = open(work / "orca.out", "w")
        # Never --replace: that would end every Orca on the machine.
        self.process = subprocess.Popen(
            ["/usr/bin/python3", str(wrapper), str(self.log), "-u", str(settings), "--debug-file=%s" % self.log],
            stdout=self.out, stderr=subprocess.STDOUT)

    def spoken(self):
        """Every line Orca has spoken so far; the log is read on from where it was left."""
        try:
            with builtins.open(self.log, "rb") as log:
                log.seek(self.read)
                new = log.read()
        except FileNotFoundError:
            return []
        whole = new[:new.rfind(b"\n") + 1]  # a line still being written waits for the next time
        self.read += len(whole)
        self.lines += [m.group(1) for m in SPOKEN.finditer(whole.decode("utf-8", "replace"))]
        return list(self.lines)

    def log_size(self):
        try:
            return self.log.stat().st_size
        except FileNotFoundError:
            return 0

    def log_after(self, offset):
        """Orca's debug log from byte offset on, its last line whole."""
        with builtins.open(self.log, "rb") as log:
            log.seek(offset)
            new = log.read()
        return new[:new.rfind(b"\n") + 1].decode("utf-8", "replace")

    def logged(self, words):
        """Whether Orca's debug log holds these words anywhere."""
        try:
            with builtins.open(self.log, "rb") as log:
                return words.encode() in log.read()
        except FileNotFoundError:
            return False

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.out.close()


def wait_for(condition, what, limit, stack=False):
    """Until condition() is true; after limit seconds a failure, or where
    stack is set (Orca, the bus, the browser), StackDidNotStart."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            print("%s: %s" % (time.strftime("%H:%M:%S"), what), flush=True)  # when each step came
            return value
        if time.monotonic() > deadline:
            raise (StackDidNotStart if stack else AssertionError)("gave up waiting for " + what)
        time.sleep(0.1)


def said(orca, words):
    return [line for line in orca.spoken() if words in line]


def check_lines(lines, ended_by, spoken_form, practice_from, article_from, asked):
    """The faults a listener would hear, from the lines Orca spoke; practice
    began at line practice_from, the article's round at article_from, and
    each article was asked from one line to another (asked)."""
    failures = []
    first = [line for line in lines if FIRST in line]
    second = [line for line in lines if SECOND in line]
    if len(first) != 4:
        failures.append("the first sentence was spoken %d times, not once, once again after Start and once after"
                        " each of two jumps to it: %s" % (len(first), first))
    if len(second) != 2:
        failures.append("the second sentence was spoken %d times, not once and once after the jump to it: %s"
                        % (len(second), second))
    for line, case in [(line, FIRST_CASE) for line in first] + [(line, SECOND_CASE) for line in second]:
        if line.count(case) != 1:
            failures.append("%r does not carry its case %s once" % (line, case))
        for other in session.CASES:
            if other != case and other in line:
                failures.append("%r carries the case %s" % (line, other))
    # (In practice the answers are buttons named by the cases.)
    alone = [line for line in lines[:practice_from] if re.sub(r"[\W_]+", " ", line).strip() in session.CASES]
    if alone:
        failures.append("a case was spoken alone: %s" % alone)
    for words in PRACTICE:
        heard = [line for line in lines[practice_from:article_from] if words in line]
        if len(heard) != 1:
            failures.append("practice's %r was spoken %d times, not once: %s" % (words, len(heard), heard))
    failures += check_article(lines[article_from:], [(start - article_from, end - article_from, number)
                                                    for start, end, number in asked])
    if ended_by is None:
        failures.append("nothing was heard after Slutt, and the window stayed open")
    if spoken_form:
        for line in first + second:
            if "(" in line.replace("(" + FIRST_CASE + ")", "").replace("(" + SECOND_CASE + ")", ""):
                failures.append("%r is spoken with the notation's brackets" % line)
        if not all(re.match(r"(Ins|Im)\b", line) for line in first + second):
            failures.append("the contractions are not spoken as words (Ins, Im): %s" % (first + second))
    return failures


def check_article(lines, asked):
    """The article's round, from its first line: while each article is asked
    (from one line to another), its question once and never the article; its
    feedback once; the round's score once."""
    failures = []
    for (start, end, number), right in zip(asked, ARTICLE_RIGHT):
        with_gap = [line for line in lines[start:end] if gapped_form(number) in line]
        if len(with_gap) != 1:
            failures.append("sentence %d was heard with its gap %d times while asked, not once: %s"
                            % (number, len(with_gap), with_gap))
        questions = [line for line in lines[start:end] if session.ARTICLE_QUESTION in line]
        if len(questions) != 1:
            failures.append("sentence %d: the question was spoken %d times while asked, not once: %s"
                            % (number, len(questions), questions))
        told = [line for line in lines[start:end] if any(words.lower() in line.lower() for words in article_asked(number))]
        if told:
            failures.append("sentence %d: the article was heard while it was asked: %s" % (number, told))
        feedback = session.article_feedback(right, ZONES[number - 1]["gapArticles"][0])
        heard = [line for line in lines if feedback in line]
        if len(heard) != 1:
            failures.append("sentence %d: the feedback %r was spoken %d times, not once: %s"
                            % (number, feedback, len(heard), heard))
    score = session.score(sum(ARTICLE_RIGHT), len(ZONES))
    heard = [line for line in lines if score in line]
    if len(heard) != 1:
        failures.append("the article round's score %r was spoken %d times, not once: %s" % (score, len(heard), heard))
    return failures


def to_sentence(document, number):
    """Goes to a sentence by its link in the list Setninger, opened if it is not."""
    name = ZONES[number - 1]["sentence"]
    if session.find(document, "link", name) is None:
        session.press(document, "Setninger")
    link = wait_for(lambda: session.find(document, "link", name), "the list's link to sentence %d" % number,
                    session.LIMIT_STEP)
    session.press(document, link.name, "link")


def mode_for(orca, since, name):
    """Orca's choice for the button `name` as it got the focus, from its log
    after byte `since`: focus mode (True), browse mode (False), or None until
    it has chosen."""
    chosen = None
    for line in orca.log_after(since).splitlines():
        if "Using focus mode because [push button | %s]" % name in line:
            chosen = True
        elif "Not using focus mode for [push button | %s]" % name in line:
            chosen = False
    return chosen


def focused_cell(document, i):
    cell = session.find(document, "push button", CELLS[i]["heard"])
    return cell if cell is not None and session.focused(cell) else None


def answer_on_chart(document, orca, at, to):
    """As a learner answers with the keyboard: from the choice Artikkel, Tab
    to the grid's one stop (the cell at), the arrows to the cell to, and
    Enter. Returns the lines of speech heard before Enter."""
    choice = session.focus_button(document, "Artikkel", "radio button")
    wait_for(lambda: session.focused(choice), "the focus on Artikkel", session.LIMIT_STEP)
    session.focus_window()
    since = orca.log_size()
    session.key_space("Tab")
    wait_for(lambda: focused_cell(document, at), "the focus on the grid's cell %s" % CELLS[at]["heard"],
             session.LIMIT_STEP)
    rows, columns = to // COLUMNS - at // COLUMNS, to % COLUMNS - at % COLUMNS
    keys = ["Down" if rows > 0 else "Up"] * abs(rows) + ["Right" if columns > 0 else "Left"] * abs(columns)
    for key in keys:
        # The arrows reach the grid in Orca's focus mode. Orca goes into it by
        # itself for a grid (Firefox); where it stays in browse mode, the
        # learner asks for focus mode, as Orca's users do.
        name = CELLS[at]["heard"]
        wait_for(lambda: mode_for(orca, since, name) is not None, "Orca's mode on %s" % name, session.LIMIT_STEP)
        if not mode_for(orca, since, name):
            print("%s: Orca in browse mode on the grid: focus mode asked for" % time.strftime("%H:%M:%S"), flush=True)
            heard = len(orca.spoken())
            session.key_space("Insert+a")
            wait_for(lambda: "Focus mode" in orca.spoken()[heard:], "Orca in focus mode", session.LIMIT_STEP)
        at += {"Down": COLUMNS, "Up": -COLUMNS, "Right": 1, "Left": -1}[key]
        since = orca.log_size()
        session.key_space(key)
        wait_for(lambda: focused_cell(document, at), "the arrow to %s" % CELLS[at]["heard"], session.LIMIT_STEP)
    asked_until = len(orca.spoken())
    session.key_space("Return")
    return asked_until


def article_round(document, orca):
    """Artikkel chosen at the farewell of the Kasus round; the article of
    each of ARTICLE_SENTENCES asked and answered; on to the farewell. Returns
    where each was asked, in lines of speech: (from, to, sentence)."""
    session.press(document, "Artikkel", "radio button")
    choice = session.find(document, "radio button", "Artikkel")
    wait_for(lambda: choice.getState().contains(session.pyatspi.STATE_CHECKED), "Artikkel chosen",
             session.LIMIT_STEP)
    asked = []
    at = 0  # the grid's stop for Tab, where the arrows left it
    for number, right in zip(ARTICLE_SENTENCES, ARTICLE_RIGHT):
        before = len(orca.spoken())
        if number == ARTICLE_SENTENCES[0]:
            to_sentence(document, number)
        else:
            session.press(document, "Neste setning")
        wait_for(lambda: said(orca, session.ARTICLE_QUESTION)[len(asked):], "sentence %d's article asked" % number,
                 session.LIMIT_STEP)
        # Asked from its sentence with the gap (the link to it in the list, heard before, is named by the sentence whole).
        gapped = [i for i, line in enumerate(orca.spoken()[before:], before) if gapped_form(number) in line]
        start = gapped[0] if gapped else before
        article = ZONES[number - 1]["gapArticles"][0]
        to = cell_of(article, right)
        end = answer_on_chart(document, orca, at, to)
        at = to
        asked.append((start, end, number))
        wait_for(lambda: said(orca, session.article_feedback(right, article)), "sentence %d's feedback" % number,
                 session.LIMIT_STEP)
    session.press(document, "Neste setning")
    wait_for(lambda: said(orca, session.score(sum(ARTICLE_RIGHT), len(ZONES))), "the article round's score",
             session.LIMIT_STEP)
    return asked


# The Nynorsk news of the pause, and the pause's Nynorsk description; its Bokmål, never heard there.
NYNORSK_NEWS = ["Pause", "Held fram"]
NYNORSK_PAUSE_DESCRIPTION = "Set flyturen på pause eller lèt han halde fram."
BOKMAAL_ONLY = ["Fortsetter", "Setter flyturen på pause"]


def nynorsk_pause(orca, document):
    """The focus on Pause, then the button pressed as Orca presses it (its
    action: in browse mode Orca keeps the keys for itself), and again, under
    its caption Hald fram, each once the news before it was heard."""
    wait_for(lambda: said(orca, FIRST), "the first sentence", session.LIMIT_BROWSER)
    button = session.focus_button(document, "Pause")
    wait_for(lambda: session.focused(button), "the focus on Pause", session.LIMIT_STEP)
    for caption, news in zip(["Pause", "Hald fram"], NYNORSK_NEWS):
        button = wait_for(lambda: session.find(document, "push button", caption), "the button " + caption,
                          session.LIMIT_STEP)
        action = button.queryAction()
        action.doAction(next(i for i in range(action.nActions) if action.getName(i).lower() in ("press", "click")))
        wait_for(lambda: news_heard(orca.spoken(), news), "the news %s" % news, session.LIMIT_STEP)
    time.sleep(1.0)  # anything said twice


def news_heard(lines, news):
    """The lines that are the news alone; Orca may end it with a full stop."""
    return [line for line in lines if line.strip().rstrip(".") == news]


def check_nynorsk(lines):
    failures = []
    for news in NYNORSK_NEWS:
        if len(news_heard(lines, news)) != 1:
            failures.append("the news %r was heard %d times, not once" % (news, len(news_heard(lines, news))))
    if not any(NYNORSK_PAUSE_DESCRIPTION in line for line in lines):
        failures.append("the Pause button's Nynorsk description was not heard")
    bokmaal = [line for line in lines if any(words in line for words in BOKMAAL_ONLY)]
    if bokmaal:
        failures.append("Bokmål was heard on the Nynorsk page: %s" % bokmaal)
    return failures


def main():
    args = session.arguments(__doc__.splitlines()[0])
    began = time.monotonic()
    orca = Orca(args.work)
    browser = None
    failures = []
    stack_failures = []
    ended_by = None
    practice_from = article_from = 0
    asked = []
    try:
        # Orca is listening once it has spoken its greeting.
        wait_for(lambda: orca.spoken(), "Orca to start", session.LIMIT_BROWSER, stack=True)
        browser = session.Browser(args.browser, args.page, args.work, args.lang)
        session.focus_window()
        wait_for(lambda: session.application(browser.application), "the browser on the bus", session.LIMIT_BROWSER,
                 stack=True)
        # A document of any kind is the sign that the browser is up; the page is the page's own.
        wait_for(lambda: session.browser_document(browser.application), "a document of the browser on the bus",
                 session.LIMIT_BROWSER, stack=True)
        buttons = session.BUTTONS_NYNORSK if args.lang == "nn" else session.BUTTONS
        try:
            document = wait_for(lambda: session.find_document(browser.application, buttons), "the page on the bus",
                                session.LIMIT_BROWSER)
        except AssertionError as error:
            raise AssertionError("%s (%s)" % (error, session.not_whole(browser.application, buttons))) from None
        if args.lang == "nn":
            nynorsk_pause(orca, document)
            raise Done
        wait_for(lambda: said(orca, FIRST), "the first sentence", session.LIMIT_BROWSER)
        # Start while the first sentence is still on show: it comes again.
        time.sleep(1.0)
        session.press(document, "Start")
        wait_for(lambda: len(said(orca, FIRST)) >= 2, "the first sentence after Start", session.LIMIT_STEP)
        wait_for(lambda: said(orca, SECOND), "the second sentence", 2 * session.LIMIT_STEP + 20)
        # From sentence to sentence: back to the first, the first again, on to the second.
        for button, words, times in [("Forrige setning", FIRST, 3), ("Forrige setning", FIRST, 4),
                                     ("Neste setning", SECOND, 2)]:
            session.press(document, button)
            wait_for(lambda: len(said(orca, words)) >= times, "%s: heard %d times" % (button, times),
                     session.LIMIT_STEP)
        time.sleep(1.0)  # anything said twice
        # Practice: on, to the last sentence by the list's link, a wrong
        # answer, and on to the farewell with its score.
        practice_from = len(orca.spoken())
        session.press(document, "Øv", "toggle button")
        # Practice on before the focus moves on, or the key may reach the next button.
        toggle = session.find(document, "toggle button", "Øv")
        wait_for(lambda: any(toggle.getState().contains(state)
                             for state in (session.pyatspi.STATE_PRESSED, session.pyatspi.STATE_CHECKED)),
                 "Øv pressed", session.LIMIT_STEP)
        session.press(document, "Setninger")
        link = wait_for(lambda: session.find(document, "link", LAST["sentence"]), "the list's link to the last sentence",
                        session.LIMIT_STEP)
        session.press(document, link.name, "link")
        question, answer, score = PRACTICE
        wait_for(lambda: said(orca, question), "the question", session.LIMIT_STEP)
        session.press(document, "Dativ")
        wait_for(lambda: said(orca, answer), "the feedback", session.LIMIT_STEP)
        session.press(document, "Neste setning")
        wait_for(lambda: said(orca, score), "the score", session.LIMIT_STEP)
        article_from = len(orca.spoken())
        asked = article_round(document, orca)
        time.sleep(2.0)  # anything said twice
        heard = len(orca.spoken())
        session.press(document, "Slutt")

        def slutt_heard():
            if any(session.ENDED in line for line in orca.spoken()[heard:]):
                return "its line"
            if not browser.running() or not session.window_open():
                return "the window closing"
            return None
        try:
            ended_by = wait_for(slutt_heard, "Slutt to be heard", session.LIMIT_STEP)
        except AssertionError:
            ended_by = None
        time.sleep(1.0)  # anything more said after the end
    except Done:
        pass
    except StackDidNotStart as error:
        stack_failures.append(str(error))
    except AssertionError as error:
        failures.append(str(error))
    finally:
        if browser is not None:
            browser.stop()
        orca.stop()

    lines = orca.spoken()
    print("what Orca spoke in %s:" % args.browser)
    for line in lines:
        print("  " + line)
    print("Slutt heard as %s" % ended_by)
    if not failures and not stack_failures:
        failures = (check_nynorsk(lines) if args.lang == "nn"
                    else check_lines(lines, ended_by, args.spoken_form, practice_from, article_from, asked))
    if orca.logged("WEB: Doing SayAll"):
        failures.append("Orca read the page aloud as it loaded, moving the focus on its own: its settings were not"
                        " taken")
    finish(began, failures, stack_failures)


if __name__ == "__main__":
    main()
