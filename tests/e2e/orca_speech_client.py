"""The key presses of orca_speech.sh and what Orca must say after each.

Orca's debug output holds a line "SPEECH OUTPUT: '...'" for every utterance;
key echo and typed characters are told apart by a blank after the closing
quote and left out. For each step the client presses its keys (xdotool),
then waits until the phrases of the step have been spoken, in that order,
and for the speech to pause; no step may say a phrase of the forbidden list.
It prints a table of each step and what Orca said. Exit status 1 on any
failure; every wait gives up after a bounded time."""

import re
import subprocess
import sys
import time

DEBUG = sys.argv[1]
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(\{| voice=)")
# Said about none of the program's windows: a control's role repeated as its
# name, a frame or unnamed dialog around a hosted dialog, a resource number.
FORBIDDEN = ["Tree tree", "frame", "unfocused dialogs", "#128"]

# (what, keys, phrases Orca must say, in order). "type:TEXT" types TEXT.
STEPS = [
    ("start", [], ["Writers and their works tree", "Mirela Castor expanded", "level 1, 1 of 3"]),
    ("Down", ["Down"], ["Born May 11, 1890; died October 8, 1961.", "level 2, 1 of 4"]),
    ("Left: to the parent", ["Left"], ["Mirela Castor expanded", "level 1, 1 of 3"]),
    ("Left: closes it", ["Left"], ["Mirela Castor collapsed", "level 1, 1 of 3"]),
    ("Right: opens it", ["Right"], ["Mirela Castor expanded", "level 1, 1 of 3"]),
    ("Shift+F10", ["shift+F10"], ["popup menu"]),
    ("i", ["i"], ["Insert Child"]),
    ("Enter", ["Return"], ["Enter Node Text dialog"]),
    ("a label typed", ["type:Zed"], []),
    ("Enter: the new node", ["Return"], ["Zed", "level 2, 1 of 5"]),
    ("Up: back to the parent", ["Up"], ["Mirela Castor expanded", "level 1, 1 of 3"]),
    ("Alt+Space", ["alt+space"], ["popup menu"]),
    ("About", ["a"], ["About Wickmere dialog", "Wickmere Version 1.0"]),
    ("Escape: back to the tree", ["Escape"], ["Mirela Castor expanded"]),
    ("Shift+F10, c", ["shift+F10", "c"], ["Change Node Color"]),
    ("Enter: the colour dialog", ["Return"], ["Color dialog"]),
    ("Escape: back to the tree", ["Escape"], ["Mirela Castor expanded"]),
]


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


class Speech:
    """The utterances in Orca's debug output, read as they come."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ""
        self.heard = []

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                data = f.read()
                self.offset = f.tell()
        except FileNotFoundError:
            return
        data = self.partial + data
        lines = data.split("\n")
        self.partial = lines.pop()
        for line in lines:
            m = SPEECH.search(line)
            if m:
                self.heard.append(m.group(1))


def run(*args):
    try:
        done = subprocess.run(args, stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=20)
    except subprocess.TimeoutExpired:
        fail("%s did not finish within 20 s" % " ".join(args))
    return done


def press(key):
    if key.startswith("type:"):
        done = run("xdotool", "type", "--delay", "60", key[5:])
    else:
        done = run("xdotool", "key", "--clearmodifiers", key)
    if done.returncode != 0:
        fail("xdotool could not press %s: %s" % (key, done.stderr.strip()))


def contains_in_order(said, phrases):
    text = " | ".join(said)
    at = 0
    for phrase in phrases:
        at = text.find(phrase, at)
        if at < 0:
            return False
        at += len(phrase)
    return True


def listen(speech, start, phrases, timeout=20.0, quiet=1.0):
    """What was said from `start` on, once the phrases are in it and the
    speech has paused for `quiet` seconds; None when they are not said in
    time."""
    deadline = time.monotonic() + timeout
    last_count, last_change = -1, time.monotonic()
    while time.monotonic() < deadline:
        speech.poll()
        said = speech.heard[start:]
        if len(said) != last_count:
            last_count, last_change = len(said), time.monotonic()
        elif contains_in_order(said, phrases) and time.monotonic() - last_change >= quiet:
            return said
        time.sleep(0.1)
    return None


def main():
    for _ in range(300):
        if run("xdotool", "search", "--onlyvisible", "--name", "^CBranchPane$").stdout.strip():
            break
        time.sleep(0.1)
    else:
        fail("no main dialog within 30 s")
    speech = Speech(DEBUG)
    speech.poll()
    # From Orca's own "Screen reader on." on, which it says before the program
    # starts: on a busy machine the program's first speech can come before
    # its window is found.
    start = len(speech.heard)
    for i, utterance in enumerate(speech.heard):
        if utterance.startswith("Screen reader on"):
            start = i + 1
    table = []
    for what, keys, phrases in STEPS:
        for key in keys:
            press(key)
            time.sleep(0.3)
        said = listen(speech, start, phrases)
        if said is None:
            speech.poll()
            table.append((what, speech.heard[start:]))
            print_table(table)
            fail("%s: Orca did not say %r; it said %r" % (what, phrases, speech.heard[start:]))
        table.append((what, said))
        for phrase in FORBIDDEN:
            if any(phrase in utterance for utterance in said):
                print_table(table)
                fail("%s: Orca said %r" % (what, phrase))
        start += len(said)
    print_table(table)


def print_table(table):
    print("| step | what Orca said |")
    print("|---|---|")
    for what, said in table:
        print("| %s | %s |" % (what, " / ".join(said)))


main()
