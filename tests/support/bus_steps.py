# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps of a test that listens on the accessibility bus.

A scenario is a generator: each of its steps yields while it waits, so that
the bus's events keep coming in between, in the main loop that pyatspi
runs. A check that fails is noted and the scenario goes on, so that one run
reports every fault it meets; a wait that runs out ends it.

A wait for the stack itself (the bus, Orca, a browser or the program coming
up on the bus) that runs out is no fault of what is tested: the test then
ends with STACK_DID_NOT_START (75), which retry_stack.sh runs again, and
only then. A failed check ends it with 1, at once.
"""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []
# Waits for the stack that ran out, when no check failed.
stack_failures = []
STACK_DID_NOT_START = 75


class StackDidNotStart(Exception):
    """The stack under the test did not come up in time."""
# Where set (to a time.monotonic() value), each wait that ends says when, for
# a failure's reader.
log_steps_since = None


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def wait_for(condition, what, limit, stack=False):
    """Yields until condition() is true and returns its value; after limit
    seconds a failure, or where stack is set, StackDidNotStart."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            if log_steps_since is not None and what != "a moment":
                print("%6.2f s: %s" % (time.monotonic() - log_steps_since, what), flush=True)
            return value
        if time.monotonic() > deadline:
            raise (StackDidNotStart if stack else AssertionError)("gave up waiting for " + what)
        yield


def pause(seconds):
    until = time.monotonic() + seconds
    yield from wait_for(lambda: time.monotonic() > until, "a moment", seconds + 1)


def run(steps):
    """Runs the scenario's steps, one every 50 ms, until it ends or a wait runs out."""

    def advance():
        try:
            next(steps)
            return True
        except StopIteration:
            pass
        except StackDidNotStart as error:
            stack_failures.append(str(error))
        except AssertionError as error:
            failures.append(str(error))
        except Exception as error:  # a fault of the test itself is a failure too
            failures.append("%s: %s" % (type(error).__name__, error))
        pyatspi.Registry.stop()
        return False

    GLib.timeout_add(50, advance)
    pyatspi.Registry.start()


def start_program(path):
    """Starts the desktop program with the toolkit's accessibility bridge on."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)  # the bridge needs the real X11 platform
    return subprocess.Popen([path], env=env)


def stop_program(program):
    if program.poll() is None:
        program.kill()
        program.wait()


SHOWING = "object:state-changed:showing"
FOCUSED = "object:state-changed:focused"
# How long a key or a press may take to be done; how long the program may take to come up.
LIMIT_STEP = 10.0
LIMIT_APPEAR = 15.0


class Heard:
    """What the desktop program has a screen reader say (the names of the
    notifications it shows, in order), each name a notification takes
    (shown or not), and where its focus goes."""

    def __init__(self, application="sommerfugl"):
        self.application = application
        self.shown = []
        self.named = []
        self.focused = []

    def listen(self):
        # The names are listened to as well, so that the name read at each showing is the new one.
        pyatspi.Registry.registerEventListener(self.on_event, SHOWING, FOCUSED,
                                               "object:property-change:accessible-name")

    def on_event(self, event):
        try:
            source = event.source
            if source.getApplication().name != self.application:
                return
            if event.type == SHOWING and source.getRoleName() == "notification" and event.detail1 == 1:
                self.shown.append(source.name)
            if event.type == FOCUSED and event.detail1 == 1:
                self.focused.append(source)
            if event.type.startswith("object:property-change:accessible-name") \
                    and source.getRoleName() == "notification":
                self.named.append(event.any_data if isinstance(event.any_data, str) else source.name)
        except Exception:  # the object went away with the program
            pass

    def since(self, mark):
        return self.shown[mark:]


def find_application(name="sommerfugl", marker="Øv"):
    """The program on the accessibility desktop, once its window holds the control named marker."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name and app.childCount >= 1:
            window = app.getChildAtIndex(0)
            if window is not None and any(node.name == marker for node in descendants(window)):
                return app
    return None


def window_with_focus(title="Vekselspreposisjonene"):
    """Yields until the program's window is on show with the keyboard's focus; returns its frame."""
    app = yield from wait_for(find_application, "the program on the accessibility desktop", LIMIT_APPEAR, stack=True)
    frame = app.getChildAtIndex(0)
    yield from wait_for(lambda: frame.getState().contains(pyatspi.STATE_SHOWING), "the window on show", LIMIT_APPEAR,
                        stack=True)
    subprocess.run(["xdotool", "search", "--sync", "--name", title, "windowfocus", "--sync"],
                   check=False, timeout=LIMIT_STEP)
    return frame


def find(root, role, name):
    """The node on show under root with that role and name, or None."""
    for node in descendants(root):
        try:
            if node.getRoleName() == role and node.name == name and node.getState().contains(pyatspi.STATE_SHOWING):
                return node
        except Exception:
            continue
    return None


def on_show(root):
    """Every node on show under root by its role and name, in one walk over the bus."""
    found = {}
    for node in descendants(root):
        try:
            if node.getState().contains(pyatspi.STATE_SHOWING):
                found.setdefault((node.getRoleName(), node.name), node)
        except Exception:
            continue
    return found


def press(button):
    """Presses a button (or toggles a check box or radio button) through its action."""
    if button is None:
        raise AssertionError("a button to press is not on the bus")
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "toggle", "click"):
            action.doAction(i)
            return
    failures.append("%s offers no Press action" % button.name)


def key(*keys):
    subprocess.run(["xdotool", "key"] + list(keys), check=False, timeout=LIMIT_STEP)


def lesson_colour(hex_bgr):
    """A colour of lesson.json, written blue, green, red, as (red, green, blue)."""
    value = int(hex_bgr, 16)
    return (value & 0xFF, (value >> 8) & 0xFF, value >> 16)


def pixel_inside(node, inset=3):
    """The colour on screen inset pixels inside a node's lower right corner (at 3, clear of a label's frame
    and text)."""
    import gi
    gi.require_version("Gdk", "3.0")
    from gi.repository import Gdk
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    root = Gdk.get_default_root_window()
    picture = Gdk.pixbuf_get_from_window(root, box.x + box.width - inset, box.y + box.height - inset, 1, 1)
    data = picture.get_pixels()
    return (data[0], data[1], data[2])


def descendants(node, skip=()):
    """Every node under node, depth first; not below a node whose role is in skip."""
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        try:
            role = child.getRoleName()
        except Exception:  # gone since it was listed: the page changed under the walk
            continue
        if role not in skip:
            yield from descendants(child, skip)


def finish(started, found=failures, stack=stack_failures):
    """Says how long the test took and every failure it found, and ends with
    its status: 1 for a failed check, else 75 where the stack did not come up."""
    print("took %.1f s" % (time.monotonic() - started))
    for failure in found:
        print("FAIL:", failure)
    for failure in stack:
        print("STACK:", failure)
    sys.exit(1 if found else STACK_DID_NOT_START if stack else 0)
