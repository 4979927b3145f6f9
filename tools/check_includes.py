#!/usr/bin/env python3
"""Checks the include structure of the sources; needs no build.

- No include cycle between modules. A module is a header and the source of
  the same name in the same folder. The handle-level functions a service
  declares in its folder (platform/gdi/Gdi.h) are implemented by sources in
  its system/ folder, which may use that folder's own headers.
- Platform services include only services below them (SERVICES, lowest
  first); platform/testing may include them all.
- Qt is seen only inside a service's system/ folder and by the sources of
  platform/testing: every other file, and every header of platform/testing,
  must not include a Qt header, directly or through the project's headers.

Problems listed in tools/include_exceptions.txt (one a line, as this script
prints them) are reported but allowed, until they are mended; a listed
problem that no longer occurs must leave the list. `--graph` prints each
module's dependencies as well. Exit status 1 on any other problem.
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FOLDERS = ["platform", "treeview", "menu", "layout", "app", "tests", "bench", "tools"]
SERVICES = ["base", "gdi", "window", "menu", "frame", "access", "app", "dialog", "sound", "startup"]

PROJECT_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r"^\s*#\s*include\s+<([^>]+)>", re.M)


def is_qt(header):
    first = header.split("/")[0]
    return bool(re.match(r"Q[A-Z]", first)) or first.startswith("Qt")


def sources():
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(ROOT, folder)):
            for name in files:
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(root, name), ROOT)


def module_of(path, files):
    return os.path.splitext(path)[0]


def service_of(path):
    parts = path.split(os.sep)
    if len(parts) > 2 and parts[0] == "platform":
        return parts[1]
    return None


def qt_allowed(path):
    parts = path.split(os.sep)
    if parts[0] != "platform":
        return False
    if parts[1] == "testing":
        return path.endswith(".cpp")
    return len(parts) > 3 and parts[2] == "system"


def strongly_connected(graph):
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph.get(node, ())):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                result.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return result


def main():
    files = set(sources())
    includes, qt = {}, {}
    for path in files:
        with open(os.path.join(ROOT, path), encoding="utf-8") as f:
            text = f.read()
        includes[path] = [h for h in PROJECT_INCLUDE.findall(text) if h in files]
        qt[path] = [h for h in SYSTEM_INCLUDE.findall(text) if is_qt(h)]

    problems = []

    graph = {}
    for path in files:
        module = module_of(path, files)
        graph.setdefault(module, set())
        for header in includes[path]:
            target = module_of(header, files)
            if target != module:
                graph[module].add(target)
    cycles = strongly_connected(graph)
    for cycle in cycles:
        problems.append("include cycle of %d modules: %s" % (len(cycle), ", ".join(cycle)))

    for path in sorted(files):
        mine = service_of(path)
        if mine not in SERVICES:
            continue
        for header in includes[path]:
            theirs = service_of(header)
            if theirs in SERVICES and SERVICES.index(theirs) > SERVICES.index(mine):
                problems.append("%s (%s) includes %s (%s), a service above it" % (path, mine, header, theirs))

    seen = {}

    def sees_qt(path, trail):
        if path in seen:
            return seen[path]
        seen[path] = None
        found = None
        if qt[path]:
            found = trail + [path, "<%s>" % qt[path][0]]
        else:
            for header in includes[path]:
                chain = sees_qt(header, trail + [path])
                if chain:
                    found = chain
                    break
        seen[path] = found
        return found

    for path in sorted(files):
        if qt_allowed(path):
            continue
        seen.clear()
        chain = sees_qt(path, [])
        if chain:
            problems.append("Qt outside a system folder: " + " -> ".join(chain))

    if "--graph" in sys.argv:
        for module in sorted(graph):
            print("%s: %s" % (module, " ".join(sorted(graph[module]))))
    allowed = set()
    listed = os.path.join(ROOT, "tools", "include_exceptions.txt")
    if os.path.exists(listed):
        with open(listed, encoding="utf-8") as f:
            allowed = {line.strip() for line in f if line.strip() and not line.startswith("#")}
    failures = 0
    for problem in problems:
        if problem in allowed:
            print("allowed: " + problem)
        else:
            print(problem)
            failures += 1
    for stale in sorted(allowed - set(problems)):
        print("mended, remove from include_exceptions.txt: " + stale)
        failures += 1
    print("%d modules, %d include cycles, %d problems, %d of them allowed" % (len(graph), len(cycles), len(problems), len(allowed & set(problems))))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
