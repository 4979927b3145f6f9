"""The screen reader's side of screen_reader.sh: finds Wickmere on the AT-SPI
bus, reads the tree's first-level names, closes and opens a node through its
actions and checks that the number of items follows. Exit status 1 on any
failure; every wait gives up after a bounded number of tries."""

import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_until(what, probe, tries=300):
    for _ in range(tries):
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
