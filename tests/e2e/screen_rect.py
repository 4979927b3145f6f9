#!/usr/bin/env python3
"""Finds what a compositor shows in a screenshot of its screen, where the
program cannot ask where its windows are (Wayland).

  screen_rect.py <shot.png> <earlier.png> [WxH]

prints "X Y W H" of the rectangle of what differs from the earlier shot
(the empty desktop, or the screen before a menu opened), within the
top-left WxH of the shots (the compositor's screen) if given; nothing when
nothing differs. Rows and columns count only when they hold at least 40
differing pixels, so the pointer, which the compositor draws into the
screen, is left out. A pixel differs when a channel moves by more than 12:
mutter's gradient background dithers anew as it redraws.
"""
import subprocess
import sys

MIN_RUN = 40
TOLERANCE = 12


def pixels(path):
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return width, height, data


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    width, height, data = pixels(sys.argv[1])
    w2, h2, other = pixels(sys.argv[2])
    if (w2, h2) != (width, height):
        sys.exit("the shots differ in size")
    stride = width * 3
    if len(sys.argv) == 4:
        width, height = (min(a, int(b)) for a, b in zip((width, height), sys.argv[3].split("x")))
    rows = [0] * height
    cols = [0] * width
    for y in range(height):
        a = data[y * stride:y * stride + width * 3]
        b = other[y * stride:y * stride + width * 3]
        if a == b:
            continue
        for x in range(width):
            i = 3 * x
            if a[i:i + 3] != b[i:i + 3] and max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > TOLERANCE:
                rows[y] += 1
                cols[x] += 1
    ys = [y for y in range(height) if rows[y] >= MIN_RUN]
    xs = [x for x in range(width) if cols[x] >= MIN_RUN]
    if ys and xs:
        print(xs[0], ys[0], xs[-1] - xs[0] + 1, ys[-1] - ys[0] + 1)


if __name__ == "__main__":
    main()
