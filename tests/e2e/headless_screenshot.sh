#!/usr/bin/env bash
# Without a display the program says so, saves a screenshot of the main
# dialog and exits 0; --screenshot names the file.
set -euo pipefail
build=$(cd "$1" && pwd)
program="$build/app/wickmere"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/xdg"
cd "$work"

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/xdg" \
  timeout 60 "$program" 2>"$work/stderr"
grep -q "no display" "$work/stderr" || { echo "no message about the display"; cat "$work/stderr"; exit 1; }
[[ -s wickmere-screenshot.png ]] || { echo "no screenshot in the current folder"; exit 1; }
[[ $(head -c 8 wickmere-screenshot.png | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || { echo "not a PNG"; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/xdg" \
  timeout 60 "$program" --screenshot "$work/named.png" 2>/dev/null
[[ -s "$work/named.png" ]] || { echo "--screenshot did not write the named file"; exit 1; }
