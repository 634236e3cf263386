# SPDX-License-Identifier: GPL-3.0-or-later
"""What the page's screen-reader tests share: a real browser window with
the page, found over the desktop's accessibility bus, and its buttons
pressed from the keyboard as a user presses them.

Run inside the session that screen_reader.sh sets up.
"""

import argparse
import os
import pathlib
import signal
import subprocess
import sys
import time

import pyatspi

# The steps of a scenario on the bus, and the walk through its tree, shared
# with the desktop's tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from bus_steps import StackDidNotStart, descendants  # noqa: E402,F401
from lesson_facts import CASES, LESSON  # noqa: E402,F401

TITLE = "Vekselspreposisjonene"
# The page's title in each written standard it is opened in.
TITLES = (TITLE, "Vekselspreposisjonane")
FIRST_PAGE = "Til siden"
ENDED = "Programmet er avsluttet."

# How each browser calls itself on the bus.
APPLICATION = {"chromium": "Chromium", "firefox": "Firefox"}

# Limits for waiting only: far beyond what each step takes on a loaded
# machine, reached only by a fault.
LIMIT_BROWSER = 120.0
LIMIT_STEP = 30.0


def arguments(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--work", required=True, help="the session's own folder")
    parser.add_argument("browser", choices=sorted(APPLICATION))
    parser.add_argument("page", help="sommerfugl.html")
    parser.add_argument("--spoken-form", action="store_true",
                        help="also expect the sentences in their spoken form (Ins, Im; no brackets)")
    parser.add_argument("--descriptions", action="store_true", help="also expect the buttons' descriptions")
    parser.add_argument("--quiet-butterfly", action="store_true", help="also expect no events from the butterfly")
    parser.add_argument("--lang", choices=["nb", "nn"], help="open the page in this written standard (?lang=)")
    return parser.parse_args()


class Browser:
    """One real browser window with the page, in a profile of its own.

    The page is reached from a first page, as a learner reaches it from a
    link: the tab then has been somewhere before, and the page may not close
    it, so Slutt leaves its line."""

    def __init__(self, kind, page, work, lang=None):
        self.kind = kind
        self.application = APPLICATION[kind]
        work = pathlib.Path(work)
        profile = work / ("profile-" + kind)
        profile.mkdir(parents=True, exist_ok=True)
        page_url = pathlib.Path(page).resolve().as_uri() + ("?lang=" + lang if lang else "")
        first = work / "first.html"
        # It goes on to the page once its window has the focus, so that the
        # page opens in the active window as a learner's does, and no change
        # of focus comes in the middle of the first sentence.
        first.write_text('<!DOCTYPE html><html lang="nb"><title>%s</title><script>\n'
                         'const go = () => setTimeout(() => location.assign(%r), 200);\n'
                         "addEventListener('load', () => document.hasFocus() ? go() : "
                         "addEventListener('focus', go, {once: true}));\n"
                         '</script></html>\n' % (FIRST_PAGE, page_url))
        url = first.as_uri()
        if kind == "chromium":
            # No offer to translate the page: it is in the learners' language on purpose.
            (profile / "Default").mkdir(exist_ok=True)
            (profile / "Default" / "Preferences").write_text('{"translate": {"enabled": false}}')
            command = ["chromium", "--force-renderer-accessibility", "--user-data-dir=%s" % profile,
                       "--no-first-run", "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                       "--window-position=0,0", "--window-size=1024,768",
                       url]
            if os.geteuid() == 0:
                command.insert(1, "--no-sandbox")
        else:
            (profile / "user.js").write_text("\n".join('user_pref("%s", %s);' % pair for pair in [
                ("accessibility.force_disabled", "-1"),
                ("browser.shell.checkDefaultBrowser", "false"),
                ("browser.startup.homepage_override.mstone", '"ignore"'),
                ("browser.aboutwelcome.enabled", "false"),
                ("datareporting.policy.dataSubmissionEnabled", "false"),
                ("toolkit.telemetry.reportingpolicy.firstRun", "false"),
                ("browser.tabs.warnOnClose", "false"),
                ("browser.sessionstore.resume_from_crash", "false"),
                ("app.update.disabledForTesting", "true"),
                # No tab of its own beside the page's: the privacy notice and the welcome pages.
                ("datareporting.policy.firstRunURL", '""'),
                ("startup.homepage_welcome_url", '""'),
                ("startup.homepage_welcome_url.additional", '""'),
                ("browser.startup.upgradeDialog.enabled", "false"),
                ("browser.newtabpage.enabled", "false"),
            ]) + "\n")
            command = ["firefox-esr", "-no-remote", "-profile", str(profile), "-width", "1024", "-height", "768",
                       url]
        self.log = open(work / ("browser-%s.out" % kind), "w")
        # A process group of its own: the browser's helpers end with it.
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True)

    def running(self):
        return self.process.poll() is None

    def stop(self):
        if self.running():
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        else:
            try:  # helpers left behind by a browser that ended
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.log.close()


# The browser's own controls, which the search for the page need not enter.
BROWSER_PARTS = ("tool bar", "menu bar", "menu", "page tab list", "status bar", "popup menu")


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def busy(node):
    try:
        return node.getState().contains(pyatspi.STATE_BUSY)
    except Exception:
        return False


# The page's buttons by role and name, in the order the page builds them
# (Les opp and Øv, toggles, are pressed or not).
BUTTONS = (("push button", "Start"), ("push button", "Slutt"), ("push button", "Pause"),
           ("toggle button", "Les opp"), ("push button", "Forrige setning"), ("push button", "Neste setning"),
           ("toggle button", "Øv"))
# The same in Nynorsk.
BUTTONS_NYNORSK = tuple((role, "Førre setning" if name == "Forrige setning" else name) for role, name in BUTTONS)

# Practice, as a Norwegian learner hears it: the question, the feedback on an
# answer (right or not, the sentence's case and why), and the score.
PRACTICE = LESSON["practice"]["nb"]
QUESTION = PRACTICE["question"]


def feedback(right, case):
    return PRACTICE["right" if right else "wrong"][case]


# The article asked on the chart's cells, and the feedback on an answer: the
# right article, its case and gender, and why.
ARTICLE_QUESTION = "Hvilken artikkel?"


def article_feedback(right, article):
    return "%s: %s – %s, %s: %s stedet." % ("Riktig" if right else "Ikke helt", article["article"],
                                            article["case"].lower(), article["gender"],
                                            "på" if article["case"] == "Dativ" else "til")


def score(right, total):
    return "Du fikk %d av %d riktig." % (right, total)


def browser_document(application_name):
    """Any document the browser shows on the bus (the first page, or the
    page however far it has come): the sign that the browser and its bridge
    are up, whatever the page itself does; None until then."""
    app = application(application_name)
    return next(documents(app), None) if app is not None else None


def documents(app):
    """Each document the browser shows on the bus, however far it has come."""
    for node in descendants(app, BROWSER_PARTS):
        try:
            if node.getRoleName() == "document web":
                yield node
        except Exception:
            continue


# libatspi keeps what it has read of a browser's nodes and mends it from the
# events the browser sends. A document read while the page was still being
# built can stay as it was read where such an event is missed (seen with
# Firefox on a loaded machine: the page whole on the screen, and on the bus
# the document's old name and children from the cache, until the test gave
# up). A browser's document not yet ready (its buttons, or a busy state that
# outlived the build) is therefore read afresh, at most once a second.
READ_AFRESH_EVERY = 1.0
_read_afresh_at = [0.0]


def _read_afresh(app):
    now = time.monotonic()
    if now - _read_afresh_at[0] < READ_AFRESH_EVERY:
        return
    _read_afresh_at[0] = now
    try:
        app.clear_cache()  # the application and every node under it
    except Exception:
        pass


def find_document(application_name, buttons=BUTTONS):
    """The page's document, once it has all its buttons and its window is no
    longer busy (the page builds it in steps); None until then."""
    app = application(application_name)
    if app is None:
        return None
    read_as_push = []
    for node in documents(app):
        try:
            if node.name in TITLES:
                lacks = list(not_yet_whole(node, buttons))
                if not lacks:
                    return node
                if application_name == APPLICATION["firefox"]:
                    read_as_push = toggles_read_as_push(node, buttons, lacks)
        except Exception:
            continue
    if read_as_push:
        raise StackDidNotStart("Firefox gave the toggles %s a push button's role for good (its own fault: the page "
                               "marks them pressed or not in the task that makes them)" % ", ".join(read_as_push))
    _read_afresh(app)
    return None


# How not_yet_whole says a button is not found by its role and name.
MISSING = "the button %s missing"


# Firefox's bridge to the bus keeps the first role it gives a node for the
# node's life. Now and then, on a loaded machine, it gives a toggle that
# first role before its own cache has the toggle's aria-pressed, which the
# page sets in the same task as it makes the button: the toggle is then a
# push button on the bus for good (seen in page_atspi_firefox with a
# spinning process beside it: from the moment the buttons appeared, for a
# minute, read afresh by new processes too). Its name, its place and every
# other button are as they should be. That is the browser under the test
# failing, not the page: the test is run again.
def toggles_read_as_push(document, buttons, lacks):
    """The toggles that alone keep a whole page from being found, each there
    by its name as a push button; none where anything else is lacking."""
    missing = [name for role, name in buttons if role == "toggle button" and MISSING % name in lacks]
    if len(missing) != len(lacks) or any(find(document, "push button", name) is None for name in missing):
        return []
    return missing


def not_yet_whole(document, buttons):
    """What the page's document still lacks, as the bus shows it: each of
    its buttons not found, then each node still busy (the page builds its
    window in steps); nothing once it is whole."""
    for role, name in buttons:
        if find(document, role, name) is None:
            yield MISSING % name
    for node in descendants(document):
        if busy(node):
            yield "%s %r busy" % (node.getRoleName(), node.name)


def not_whole(application_name, buttons=BUTTONS, fresh=True):
    """Why find_document finds no page, as the bus shows it now: for a
    failure's message. With fresh, the same look is taken again by a new
    process, which has nothing cached, so that the message tells a browser
    whose tree lacks a part from a view of it that missed a change."""
    here = _not_whole_here(application_name, buttons)
    if not fresh:
        return here
    try:
        done = subprocess.run([sys.executable, "-B", os.path.abspath(__file__), "--not-whole", application_name,
                               "nn" if buttons == BUTTONS_NYNORSK else "nb"],
                              capture_output=True, text=True, timeout=60, check=False)
        again = done.stdout.strip() or done.stderr.strip()
    except subprocess.TimeoutExpired:
        again = "no answer within 60 s"
    return "%s; read afresh by a new process: %s" % (here, again)


def _not_whole_here(application_name, buttons):
    app = application(application_name)
    if app is None:
        return "the browser is not on the bus"
    seen = []
    for node in documents(app):
        try:
            lacks = list(not_yet_whole(node, buttons))
            seen.append("document %r: %s" % (node.name, ", ".join(lacks) or "whole"))
            if lacks:
                seen.append("its buttons on the bus: %s" % ", ".join(buttons_shown(node)))
        except Exception as error:
            seen.append("a document gone while read (%s)" % error)
    return "; ".join(seen) or "no document"


def buttons_shown(document):
    """Each button and toggle under document as the bus has it, with its
    states, so that a button missing by its role and name can be told from
    one there under another role or name, or not shown."""
    for node in descendants(document):
        try:
            role = node.getRoleName()
            if role in ("push button", "toggle button"):
                states = node.getState()
                yield "%s %r%s%s" % (role, node.name, "" if states.contains(pyatspi.STATE_SHOWING) else " (not showing)",
                                     " (pressed)" if states.contains(pyatspi.STATE_PRESSED) else "")
        except Exception:
            continue


def find(node, role, name):
    for child in descendants(node):
        try:
            if child.getRoleName() == role and child.name == name:
                return child
        except Exception:
            continue
    return None


def focus_window():
    """Gives the browser's window the focus (there is no window manager to do
    it); the first page then goes on to the page."""
    # The browser may have gone on by itself, where its window had the focus
    # from the start. A window may be found before it can take the focus.
    deadline = time.monotonic() + LIMIT_BROWSER
    while True:
        done = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "|".join((FIRST_PAGE,) + TITLES),
                               "windowfocus", "--sync"], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=LIMIT_BROWSER, check=False)
        if done.returncode == 0:
            return
        if time.monotonic() > deadline:
            raise StackDidNotStart("the browser's window never took the focus: %s" % done.stderr.decode().strip())
        time.sleep(0.5)


def focus_button(document, name, role="push button"):
    """Puts the focus on a button (or a link), as Tab would; returns it."""
    button = find(document, role, name)
    if button is None:
        raise AssertionError("no %s %s on the page" % (role, name))
    button.queryComponent().grabFocus()
    return button


def focused(button):
    return button.getState().contains(pyatspi.STATE_FOCUSED)


def key_space(key="space"):
    """A key to the window with the display's input focus: Space, or another xdotool names."""
    subprocess.run(["xdotool", "key", key], check=True, timeout=LIMIT_STEP)


def press(document, name, role="push button"):
    """Presses a button as a keyboard user does: the focus on it, then Space
    (a link: Return)."""
    button = focus_button(document, name, role)
    deadline = time.monotonic() + LIMIT_STEP
    while not focused(button):
        if time.monotonic() > deadline:
            raise AssertionError("the button %s never got the focus" % name)
        time.sleep(0.05)
    # The key goes to the window with the display's input focus; with no
    # window manager, another window of the session (the desktop portal's,
    # started with the browser) may have taken it meanwhile.
    focus_window()
    key_space("Return" if role == "link" else "space")


def window_open():
    found = subprocess.run(["xdotool", "search", "--name", "|".join(TITLES)], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, timeout=LIMIT_STEP, check=False)
    return bool(found.stdout.strip())


if __name__ == "__main__" and sys.argv[1:2] == ["--not-whole"]:
    print(not_whole(sys.argv[2], BUTTONS_NYNORSK if sys.argv[3:4] == ["nn"] else BUTTONS, fresh=False))
