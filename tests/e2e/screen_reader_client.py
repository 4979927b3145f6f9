"""The screen reader's side of screen_reader.sh: finds Wickmere on the AT-SPI
bus, reads the tree's first-level names, closes and opens a node through its
actions and checks that the number of items follows. Then it listens for
focus events while real key presses (xdotool) move the focus node, open the
context menu with Shift+F10 and choose Insert Child, and finds the new node
by the label typed into the dialog: in English, Greek and Chinese. Exit status 1 on any failure; every wait
and every xdotool run gives up after a bounded time."""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def pump():
    """Lets the events that have come in reach the listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_until(what, probe, tries=300):
    for _ in range(tries):
        pump()
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "wickmere":
            return app
    return None


def find(node, predicate, depth=0):
    if node is None or depth > 12:
        return None
    if predicate(node):
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), predicate, depth + 1)
        if found is not None:
            return found
    return None


def items(tree):
    return [tree.getChildAtIndex(i) for i in range(tree.childCount)]


def act(item, name):
    action = item.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            action.doAction(i)
            return
    fail("item %r has no action %r" % (item.name, name))


app = wait_until("the program on the accessibility bus", find_app)
print("found", app.name)
tree = wait_until("the tree view", lambda: find(app, lambda n: n.getRole() == pyatspi.ROLE_TREE))
count = tree.childCount
if count < 10:
    fail("the tree has only %d items" % count)
top = [item.name for item in items(tree) if item.description.startswith("level 1,")]
print("first level:", top)
if len(top) < 2 or any(not name for name in top):
    fail("first-level names missing: %r" % top)

opened = None
for item in items(tree):
    states = item.getState()
    if states.contains(pyatspi.STATE_EXPANDABLE) and states.contains(pyatspi.STATE_EXPANDED):
        opened = item
        break
if opened is None:
    fail("no open node with children")
name = opened.name
act(opened, "collapse")
fewer = wait_until("fewer items after collapse", lambda: tree.childCount < count and tree.childCount)
print("collapsed %r: %d -> %d items" % (name, count, fewer))
closed = next((i for i in items(tree) if i.name == name), None)
if closed is None or not closed.getState().contains(pyatspi.STATE_COLLAPSED):
    fail("the node is not reported collapsed")
act(closed, "expand")
wait_until("the items back after expand", lambda: tree.childCount == count)
print("expanded %r: %d items again" % (name, tree.childCount))

# From here on the keyboard drives the program, as a screen-reader user's
# would. Focus events are heard as "focus:" and as the focused state turning
# on; the names are read when the event comes in, while the item is still
# there.
focus_events = []


def on_focus(event):
    if event.type.startswith("object:state-changed") and not event.detail1:
        return
    try:
        focus_events.append(event.source.name)
    except Exception:  # the item went before its name could be read
        focus_events.append(None)


pyatspi.Registry.registerEventListener(on_focus, "focus:", "object:state-changed:focused")
# A call answered by the program after the registration has reached it, so
# that it knows someone listens for focus before the first key is pressed.
tree.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def xdotool(*args):
    try:
        done = subprocess.run(("xdotool",) + args, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        fail("xdotool %s did not finish within 20 s" % " ".join(args))
    if done.returncode != 0:
        fail("xdotool %s failed: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout


def window_named(pattern):
    def probe():
        try:
            found = subprocess.run(("xdotool", "search", "--onlyvisible", "--name", pattern), stdin=subprocess.DEVNULL,
                                   capture_output=True, text=True, timeout=20).stdout.split()
        except subprocess.TimeoutExpired:
            return None
        return found[0] if found else None
    return wait_until("a window named %r" % pattern, probe)


def focus_window(pattern):
    xdotool("windowfocus", "--sync", window_named(pattern))


def press(key, heard=None):
    """Presses a key; with `heard`, waits until a focus event names that item."""
    del focus_events[:]
    xdotool("key", "--clearmodifiers", key)
    if heard is not None:
        wait_until("focus on %r after %s (heard %r)" % (heard, key, focus_events), lambda: heard in focus_events)
        print("%s: focus on %r" % (key, heard))


names = [item.name for item in items(tree)]
focus_window("^CBranchPane$")
for key, index in (("Down", 1), ("Down", 2), ("Up", 1), ("Home", 0)):
    press(key, names[index])
focused = wait_until("the first item focused", lambda: tree.getChildAtIndex(0).getState().contains(pyatspi.STATE_FOCUSED))


def open_popup():
    return find(app, lambda n: n.getRole() == pyatspi.ROLE_POPUP_MENU)


press("shift+F10")
popup = wait_until("the context menu on the accessibility bus", open_popup)
rows = [row for row in items(popup) if row.getRole() != pyatspi.ROLE_SEPARATOR]
row_names = [row.name for row in rows]
disabled = [row.name for row in rows if not row.getState().contains(pyatspi.STATE_ENABLED)]
print("context menu:", row_names)
print("disabled:", disabled)
commands = ["Insert Child", "Insert Sibling", "Delete Node", "Modify Node Text", "Change Node Color",
            "Toggle Connecting Lines", "Set Connecting Lines Color", "Set Font", "Set Default Text Color",
            "Set Background Bitmap", "Toggle Menu Sound"]
if row_names != [names[0]] + commands:
    fail("the context menu's rows are %r" % row_names)
if disabled != [names[0]]:
    fail("the rows reported disabled are %r, not the header alone" % disabled)



def insert_child(label, open_menu):
    """Chooses Insert Child from the focus node's menu and types `label` into
    the dialog; the new node must come back under that name as its first
    child."""
    count = tree.childCount
    if open_menu:
        press("shift+F10")
        wait_until("the context menu on the accessibility bus", open_popup)
    press("i", "Insert Child")
    press("Return")
    wait_until("the context menu to close", lambda: open_popup() is None)
    focus_window("^Enter Node Text$")
    # Characters outside ASCII are typed through keysyms xdotool maps for
    # the moment; a slower pace lets the program read each mapping.
    xdotool("type", "--delay", "30" if label.isascii() else "120", label)
    press("Return")

    def inserted():
        item = tree.getChildAtIndex(1) if tree.childCount > count else None
        return item if item is not None and item.name == label else None

    item = wait_until("a node named %r below the focus node (second item: %r)" %
                      (label, tree.getChildAtIndex(1).name if tree.childCount > 1 else None), inserted)
    if not item.description.startswith("level 2, 1 of "):
        fail("the new node is %r, not the first child of %r" % (item.description, names[0]))
    print("inserted %r: %s" % (label, item.description))


insert_child("Zebra finch", open_menu=False)
# Labels in other scripts, typed on the keyboard, are kept and read back.
focus_window("^CBranchPane$")
press("Home")
for label in ("Καλημέρα κόσμε", "你好世界"):
    insert_child(label, open_menu=True)
    focus_window("^CBranchPane$")
    press("Home")
