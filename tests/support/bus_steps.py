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
        if child.getRoleName() not in skip:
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
