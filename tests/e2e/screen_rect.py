#!/usr/bin/env python3
"""Finds windows in a screenshot of a compositor's screen, where the program
cannot ask where its windows are (Wayland).

  screen_rect.py <shot.png> bg <R,G,B> [WxH]       the rectangle of all that
                                                   is not the background
  screen_rect.py <shot.png> new <before.png> [WxH]  the rectangle of what
                                                   differs from an earlier shot

within the top-left WxH of the shot (the compositor's screen) if given;
prints "X Y W H", nothing when there is no such rectangle. Rows and columns
count only when they hold at least 40 such pixels, so the pointer, which the
compositor draws into the screen, is left out.
"""
import subprocess
import sys

MIN_RUN = 40


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, data


def rect(width, height, marked):
    rows = [0] * height
    cols = [0] * width
    for y in range(height):
        row = marked[y]
        if not row:
            continue
        rows[y] = len(row)
        for x in row:
            cols[x] += 1
    ys = [y for y in range(height) if rows[y] >= MIN_RUN]
    xs = [x for x in range(width) if cols[x] >= MIN_RUN]
    if not ys or not xs:
        return None
    return xs[0], ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[2] not in ("bg", "new"):
        sys.exit(__doc__)
    width, height, data = pixels(sys.argv[1])
    stride = width * 3
    if len(sys.argv) == 5:
        width, height = (min(a, int(b)) for a, b in zip((width, height), sys.argv[4].split("x")))
    marked = []
    if sys.argv[2] == "bg":
        bg = bytes(int(v) for v in sys.argv[3].split(","))
        for y in range(height):
            line = data[y * stride:y * stride + width * 3]
            marked.append([x for x in range(width) if line[3 * x:3 * x + 3] != bg] if line != bg * width else [])
    else:
        w2, h2, other = pixels(sys.argv[3])
        if w2 * 3 != stride or len(other) != len(data):
            sys.exit("the shots differ in size")
        for y in range(height):
            a = data[y * stride:y * stride + width * 3]
            b = other[y * stride:y * stride + width * 3]
            marked.append([x for x in range(width) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]] if a != b else [])
    found = rect(width, height, marked)
    if found:
        print(*found)


if __name__ == "__main__":
    main()
