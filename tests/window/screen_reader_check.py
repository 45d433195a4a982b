"""The real window as a screen reader finds it through AT-SPI.

Usage: screen_reader_check.py TESSARY
Run on a display with a session bus of its own (screen_reader_test.sh gives
both). Starts the window, finds it on the accessibility bus, and checks that
each text box is named by its label and labelled by it, and that each
chooser button says what it picks. Exits 77 (skipped) where the
accessibility bus cannot start, 1 on a failed check.
"""

import os
import subprocess
import sys
import time

SKIP = 77


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(SKIP)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError) as error:
    skip("no AT-SPI bindings for Python (gir1.2-atspi-2.0): %s" % error)

# The bus that AT-SPI runs on, started through the session bus.
try:
    bus = subprocess.run(
        ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
         "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
        capture_output=True, text=True, timeout=30)
except (OSError, subprocess.TimeoutExpired) as error:
    skip("the accessibility bus cannot start: %s" % error)
if bus.returncode != 0 or not bus.stdout.strip():
    skip("the accessibility bus cannot start: %s" % bus.stderr.strip())

def walk(node, found):
    found.append(node)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, found)
    return found


def find_window(deadline):
    """The application "tessary" once its window and boxes are on the bus."""
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "tessary":
                nodes = walk(app, [])
                if sum(1 for n in nodes if n.get_role() == Atspi.Role.TEXT) >= 3:
                    return nodes
        time.sleep(0.2)
    return None


def failures_of(nodes):
    """What a screen reader would miss in the window whose nodes are nodes."""
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    labels = {n.get_name(): n for n in nodes if n.get_role() == Atspi.Role.LABEL}
    boxes = [n for n in nodes if n.get_role() == Atspi.Role.TEXT]
    buttons = {n.get_name() for n in nodes if n.get_role() == Atspi.Role.PUSH_BUTTON}

    learner = "List here the folder where Dorran Kelvey's current (2010) phonotactic learner is running:"
    viewer = "The output will auto-open if you list the program you want to use (e.g. Excel) here:"
    names = [box.get_name() for box in boxes]
    check(learner in names, "no box is named %r; the boxes: %r" % (learner, names))
    check(viewer in names, "no box is named %r; the boxes: %r" % (viewer, names))
    check(any(n.startswith("In the same folder as this program, ") for n in names),
          "no box is named by the annotation file's label; the boxes: %r" % names)
    for box in boxes:
        name = box.get_name()
        check(name in labels, "the box %r has no label of that text" % name)
        labelled_by = [
            relation.get_target(0).get_name()
            for relation in box.get_relation_set()
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY
        ]
        check(labelled_by == [name], "the box %r is labelled by %r" % (name, labelled_by))
    for chooser in ["Choose the learner folder", "Choose the annotation file",
                    "Choose the program that opens the output", "Go"]:
        check(chooser in buttons, "no button is named %r; the buttons: %r" % (chooser, buttons))
    return failures


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
window = subprocess.Popen([sys.argv[1]], env=env)
try:
    # Waits for the window and its names; the deadline only turns a hang into
    # a failure. A window still being laid out is looked at again.
    deadline = time.monotonic() + 60
    failures = ["the window never appeared on the accessibility bus"]
    while failures and time.monotonic() < deadline:
        try:
            nodes = find_window(deadline)
            if nodes is not None:
                failures = failures_of(nodes)
        except Exception as error:  # a node that went away while it was read
            failures = ["the window's nodes could not be read: %s" % error]
        if failures:
            time.sleep(0.5)
finally:
    window.terminate()
    window.wait(timeout=30)

for failure in failures:
    print("FAIL: " + failure)
sys.exit(1 if failures else 0)
