# Shared helpers of the end-to-end scripts. Each script is run as
#   bash script.sh <build-dir> <source-dir>
# and sources this file. It starts its own X server (Xvfb) on a free display,
# starts one program from resources/sounds (the menu plays its WAV files by
# plain file name), drives it with real input through xdotool and checks
# screenshots with ImageMagick. Everything it starts is ended by the exit
# trap, whatever way the script leaves.
#
# Screenshots and the program's output go to <build-dir>/e2e/<script>/, so a
# failure can be looked at afterwards. Set E2E_KEEP=1 to keep the scratch
# folder too.
#
# Coordinates are screen pixels. Geometries are ImageMagick's WxH+X+Y.
# Colours are given as "R,G,B".

set -uo pipefail

E2E_PIDS=()          # every process this script started, in start order
E2E_PROGRAM_PID=""
E2E_XVFB_PID=""
E2E_TIMEOUT=${E2E_TIMEOUT:-30}   # seconds to wait for anything to happen

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

e2e_step() { printf '[%s] -- %s\n' "$E2E_NAME" "$*" >&2; }

# Ends the script with a message, a last screenshot and the tail of the
# program's output. The exit trap cleans up. Called inside a command
# substitution, it stops the script itself as well, through SIGUSR1.
e2e_fail() {
    printf '[%s] FAIL: %s\n' "$E2E_NAME" "$*" >&2
    if [[ -n ${DISPLAY:-} && -n $E2E_XVFB_PID ]] && kill -0 "$E2E_XVFB_PID" 2>/dev/null; then
        e2e_grab "$E2E_OUT/failure.png" 2>/dev/null &&
            printf '[%s] screen at the failure: %s\n' "$E2E_NAME" "$E2E_OUT/failure.png" >&2
    fi
    if [[ -s $E2E_OUT/program.log ]]; then
        printf '[%s] last lines of the program output:\n' "$E2E_NAME" >&2
        tail -n 30 "$E2E_OUT/program.log" | sed 's/^/    /' >&2
    fi
    ((BASH_SUBSHELL == 0)) || kill -USR1 "$$"
    exit 1
}

# Sends TERM to a process, waits a little for it, then KILLs it.
e2e_end_process() {
    local pid=$1 i
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 50; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

e2e_cleanup() {
    local status=$? i
    trap - EXIT INT TERM USR1
    # Newest first: the program before the X server it talks to.
    for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do
        e2e_end_process "${E2E_PIDS[i]}"
    done
    if [[ -n ${E2E_TMP:-} && -d $E2E_TMP && -z ${E2E_KEEP:-} ]]; then
        rm -rf "$E2E_TMP"
    fi
    if ((status == 0)); then
        e2e_log "passed"
    else
        e2e_log "failed (status $status); screenshots in $E2E_OUT"
    fi
    exit "$status"
}

# e2e_own_bus "$@": runs the calling script again in a D-Bus session of its
# own, which ends with it (mutter needs one); call it first.
e2e_own_bus() {
    [[ -z ${WICKMERE_E2E_DBUS:-} ]] || return 0
    command -v dbus-run-session >/dev/null 2>&1 ||
        { echo "[$(basename "${BASH_SOURCE[1]}" .sh)] dbus-run-session missing (tools/deps.sh installs dbus)" >&2; exit 1; }
    export WICKMERE_E2E_DBUS=1
    exec dbus-run-session -- bash "${BASH_SOURCE[1]}" "$@"
}

# e2e_begin <build-dir> <source-dir>: checks the arguments and the tools,
# makes the output and scratch folders and installs the cleanup trap.
e2e_begin() {
    E2E_NAME=${E2E_NAME:-$(basename "${BASH_SOURCE[1]:-$0}" .sh)}
    if (($# < 2)); then
        printf '[%s] usage: bash %s.sh <build-dir> <source-dir>\n' "$E2E_NAME" "$E2E_NAME" >&2
        exit 2
    fi
    E2E_BUILD=$(cd "$1" && pwd) || { printf '[%s] no build folder %s\n' "$E2E_NAME" "$1" >&2; exit 2; }
    E2E_SRC=$(cd "$2" && pwd) || { printf '[%s] no source folder %s\n' "$E2E_NAME" "$2" >&2; exit 2; }
    E2E_OUT=$E2E_BUILD/e2e/$E2E_NAME
    rm -rf "$E2E_OUT"
    mkdir -p "$E2E_OUT" || exit 2
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/wickmere-e2e.XXXXXX") || exit 2
    trap e2e_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 1' USR1
    echo 0 >"$E2E_TMP/shot-count"

    local tool missing=()
    for tool in Xvfb xdotool xwininfo xprop import convert compare identify awk; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) ||
        e2e_fail "missing tools: ${missing[*]} (tools/deps.sh installs xvfb, xdotool, x11-utils and imagemagick)"
}

# Starts Xvfb on a display it picks itself and exports DISPLAY.
e2e_start_xvfb() {
    local size=${1:-1280x1024x24} file=$E2E_TMP/display i content
    : >"$file"
    Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp -noreset 3>"$file" \
        >"$E2E_OUT/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    E2E_PIDS+=("$E2E_XVFB_PID")
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        # The server writes the number and a newline once it accepts clients.
        content=$(cat "$file"; echo .)
        if [[ $content =~ ^([0-9]+)$'\n'\.$ ]]; then
            export DISPLAY=":${BASH_REMATCH[1]}"
            e2e_log "X server on $DISPLAY"
            # Services that the script's own bus starts (the AT-SPI bus, say)
            # take the daemon's environment, not the script's: without this
            # they would share the runtime folder of the calling test run,
            # and two such scripts at once would take each other's sockets.
            if [[ -n ${WICKMERE_E2E_DBUS:-} ]]; then
                dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR HOME \
                    ${XDG_CACHE_HOME:+XDG_CACHE_HOME} ${XDG_CONFIG_HOME:+XDG_CONFIG_HOME} \
                    ${XDG_DATA_HOME:+XDG_DATA_HOME} >/dev/null 2>&1 ||
                    e2e_fail "cannot pass the environment to the session bus"
            fi
            xdotool getdisplaygeometry >/dev/null 2>&1 ||
                e2e_fail "the X server on $DISPLAY does not answer"
            return 0
        fi
        kill -0 "$E2E_XVFB_PID" 2>/dev/null ||
            e2e_fail "Xvfb ended at start: $(tr '\n' ' ' <"$E2E_OUT/xvfb.log")"
        sleep 0.1
    done
    e2e_fail "Xvfb did not report a display within ${E2E_TIMEOUT}s"
}

# e2e_start_wm: starts jwm with a plain configuration (one desktop, no
# panel, click to focus, Alt+F4 closes the active window) and waits until it
# manages the screen. Under X, maximising a window and Alt+F4 are the window
# manager's work, so the scripts that use them start one; the others run
# without, as the program draws its own frame.
e2e_start_wm() {
    command -v jwm >/dev/null 2>&1 || e2e_fail "missing tool: jwm (tools/deps.sh installs it)"
    cat >"$E2E_TMP/jwmrc" <<'JWMRC'
<?xml version="1.0"?>
<JWM>
  <Desktops width="1" height="1"/>
  <FocusModel>click</FocusModel>
  <SnapMode>none</SnapMode>
  <Key mask="A" key="F4">close</Key>
</JWM>
JWMRC
    HOME=$E2E_TMP jwm -f "$E2E_TMP/jwmrc" >"$E2E_OUT/wm.log" 2>&1 &
    E2E_PIDS+=("$!")
    local wm_pid=$!
    _e2e_wm_ready() {
        kill -0 "$wm_pid" 2>/dev/null || e2e_fail "jwm ended at start: $(tr '\n' ' ' <"$E2E_OUT/wm.log")"
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
    }
    e2e_wait_for "the window manager" _e2e_wm_ready
    e2e_log "window manager jwm (pid $wm_pid)"
}

# e2e_start_program <executable> [args...]: starts the program in
# resources/sounds on the X display (or, after e2e_start_compositor, on the
# Wayland compositor), its output in program.log.
e2e_start_program() {
    local exe=$1
    shift
    [[ -x $exe ]] || e2e_fail "no program at $exe (build it first)"
    mkdir -p -m 700 "$E2E_TMP/runtime"
    local platform=(-u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
    [[ -z ${E2E_WAYLAND:-} ]] || platform=(WAYLAND_DISPLAY="$E2E_WAYLAND" QT_QPA_PLATFORM=wayland)
    # Under AddressSanitizer: the toolkit's wayland-egl buffer integration
    # loads Mesa's EGL driver and unloads it at the end, leaving an
    # allocation that LeakSanitizer can no longer name, so no suppression
    # reaches it. The program draws into shared memory and needs no EGL.
    [[ -z ${E2E_WAYLAND:-} || -z ${ASAN_OPTIONS:-} ]] || platform+=(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none)
    (
        cd "$E2E_SRC/resources/sounds" || exit 127
        # The unit tests run offscreen; this program must use the X server
        # or the compositor.
        exec env "${platform[@]}" XDG_RUNTIME_DIR="$E2E_TMP/runtime" \
            "$exe" "$@"
    ) >"$E2E_OUT/program.log" 2>&1 &
    E2E_PROGRAM_PID=$!
    E2E_PIDS+=("$E2E_PROGRAM_PID")
    e2e_log "started $(basename "$exe") (pid $E2E_PROGRAM_PID)"
}

# e2e_start_compositor: a Wayland session as KDE's and GNOME's run the
# program, without a GPU: Xvfb, and in a window of it at 0,0 that covers all
# of the X screen but a margin at the right and bottom, weston with its X11
# backend, or with E2E_COMPOSITOR=mutter GNOME's mutter nested (which needs
# a session bus: run the script under dbus-run-session). The X server's
# pointer and keyboard (xdotool) drive the compositor's, and a screenshot of
# the X screen shows what the compositor shows. A Wayland program cannot
# tell where its windows are and nothing else lists them, so they are found
# by their pixels: what differs from the empty desktop, which
# E2E_DESKTOP_SHOT holds. Sets E2E_WAYLAND (the socket) and E2E_SCREEN (WxH
# of the compositor's screen).
e2e_start_compositor() {
    local w=1024 h=768 kind=${E2E_COMPOSITOR:-weston} window pid
    command -v "$kind" >/dev/null 2>&1 || e2e_fail "missing tool: $kind (tools/deps.sh installs it)"
    e2e_start_xvfb "$((w + 16))x$((h + 16))x24"
    mkdir -p -m 700 "$E2E_TMP/runtime"
    E2E_WAYLAND=wickmere-e2e
    E2E_SCREEN=${w}x${h}
    if [[ $kind == weston ]]; then
        # No panel, no animations, one plain background colour.
        cat >"$E2E_TMP/weston.ini" <<'WESTONINI'
[core]
idle-time=0
[shell]
background-image=
background-color=0xff204060
panel-position=none
locking=false
animation=none
startup-animation=none
close-animation=none
focus-animation=none
[input-method]
path=
WESTONINI
        window='"Weston Compositor'
        XDG_RUNTIME_DIR=$E2E_TMP/runtime weston --backend=x11-backend.so --use-pixman --width="$w" --height="$h" \
            --socket="$E2E_WAYLAND" --config="$E2E_TMP/weston.ini" >"$E2E_OUT/compositor.log" 2>&1 &
    else
        [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || e2e_fail "mutter needs a session bus (run the script under dbus-run-session)"
        window='"mutter"'
        HOME=$E2E_TMP XDG_RUNTIME_DIR=$E2E_TMP/runtime MUTTER_DEBUG_DUMMY_MODE_SPECS=${w}x${h} \
            mutter --nested --wayland --no-x11 --wayland-display="$E2E_WAYLAND" >"$E2E_OUT/compositor.log" 2>&1 &
    fi
    pid=$!
    E2E_PIDS+=("$pid")
    _e2e_compositor_ready() {
        kill -0 "$pid" 2>/dev/null || e2e_fail "$kind ended at start: $(tail -n 5 "$E2E_OUT/compositor.log" | tr '\n' ' ')"
        [[ -S $E2E_TMP/runtime/$E2E_WAYLAND ]] && xwininfo -root -tree 2>/dev/null | grep -q "$window"
    }
    e2e_wait_for "$kind" _e2e_compositor_ready
    # The compositor follows the X pointer from its first entry into its
    # window.
    xdotool mousemove $((w + 8)) $((h + 8)) && sleep 0.2 && xdotool mousemove $((w / 2)) $((h / 2)) ||
        e2e_fail "xdotool cannot move the pointer into the compositor's window"
    E2E_DESKTOP_SHOT=$(e2e_shot_settled desktop)
    e2e_log "$kind (pid $pid) on Wayland socket $E2E_WAYLAND"
}

# e2e_wl_rect <shot>: "X Y W H" of all that is not the empty desktop; empty
# when nothing is shown.
e2e_wl_rect() { e2e_wl_changed "$1" "$E2E_DESKTOP_SHOT"; }

# e2e_wl_changed <shot> <earlier shot>: "X Y W H" of what differs.
e2e_wl_changed() { python3 "$E2E_SRC/tests/e2e/screen_rect.py" "$1" "$2" "$E2E_SCREEN"; }

# e2e_start_wickmere [--wm]: starts the X server, with --wm the window
# manager too, and the program, and waits for its main dialog, whose window
# it sets in win.
e2e_start_wickmere() {
    e2e_start_xvfb
    [[ ${1:-} != --wm ]] || e2e_start_wm
    e2e_start_program "$E2E_BUILD/app/wickmere"
    win=$(e2e_wait_window '^CBranchPane$')
}

e2e_program_running() { kill -0 "$E2E_PROGRAM_PID" 2>/dev/null; }

# e2e_wait_for <what> <command...>: runs the command every 0.1 s until it
# succeeds; fails after E2E_TIMEOUT seconds, or when the program has ended.
e2e_wait_for() {
    local what=$1 i
    shift
    for ((i = 0; i < E2E_TIMEOUT * 10; i++)); do
        "$@" && return 0
        [[ -z $E2E_PROGRAM_PID ]] || e2e_program_running ||
            e2e_fail "the program ended while waiting for $what"
        sleep 0.1
    done
    e2e_fail "timed out after ${E2E_TIMEOUT}s waiting for $what"
}

# The visible top-level windows of the program whose name matches a regular
# expression (xdotool's --name), one id a line.
e2e_windows_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# All visible top-level windows of the program (its WM_CLASS is the
# program's name).
e2e_windows() { xdotool search --onlyvisible --class "${E2E_CLASS:-wickmere}" 2>/dev/null | sort; }

# e2e_wait_window <regex>: prints the id of the visible window whose name
# matches, waiting for it to appear.
e2e_wait_window() {
    local pattern=$1
    _e2e_has_window() { [[ -n $(e2e_windows_named "$pattern") ]]; }
    e2e_wait_for "a window named '$pattern'" _e2e_has_window
    e2e_windows_named "$pattern" | head -n 1
}

# e2e_wait_window_gone <regex>
e2e_wait_window_gone() {
    local pattern=$1
    _e2e_no_window() { [[ -z $(e2e_windows_named "$pattern") ]]; }
    e2e_wait_for "the window named '$pattern' to close" _e2e_no_window
}

# e2e_window_gone <id>: true when the window is no longer shown.
e2e_window_gone() { ! e2e_windows | grep -qx "$1"; }

# e2e_wait_new_window <ids before>: prints the id of a visible program window
# that is not in the given list (a popup menu, a dialog).
e2e_wait_new_window() {
    local before=$1
    _e2e_new_window() { [[ -n $(comm -13 <(printf '%s\n' "$before") <(e2e_windows)) ]]; }
    e2e_wait_for "a new window" _e2e_new_window
    comm -13 <(printf '%s\n' "$before") <(e2e_windows) | head -n 1
}

# e2e_geometry <window>: prints "X Y W H" of the window's outer rectangle
# (the platform draws the frame itself, so this is the frame included).
e2e_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")" || e2e_fail "no geometry for window $1"
    echo "$X $Y $WIDTH $HEIGHT"
}

# As ImageMagick geometry: WxH+X+Y.
e2e_geometry_im() {
    local x y w h
    read -r x y w h < <(e2e_geometry "$1")
    echo "${w}x${h}+${x}+${y}"
}

# e2e_grab <file.png>: what the X server shows now. The fastest zlib level:
# a compositor's shaded background (mutter's) takes the default level a
# second a shot.
e2e_grab() { import -window root -quality 10 "$1"; }

# e2e_shot <name>: a screenshot of the whole screen, saved as
# <out>/NN-<name>.png; prints the path. import reads what the server shows,
# popups included.
e2e_shot() {
    local file n
    # The count lives in a file, since shots are taken in subshells too.
    n=$(($(<"$E2E_TMP/shot-count") + 1))
    echo "$n" >"$E2E_TMP/shot-count"
    file=$(printf '%s/%02d-%s.png' "$E2E_OUT" "$n" "$1")
    e2e_grab "$file" 2>>"$E2E_OUT/tools.log" || e2e_fail "cannot take a screenshot"
    echo "$file"
}

# e2e_shot_settled <name>: screenshots until two in a row are the same, so
# that a repaint in progress is not caught half done; prints the path.
e2e_shot_settled() {
    local name=$1 prev cur i
    prev=$E2E_TMP/settle-a.png
    e2e_grab "$prev" 2>>"$E2E_OUT/tools.log" || e2e_fail "cannot take a screenshot"
    for ((i = 0; i < E2E_TIMEOUT * 5; i++)); do
        sleep 0.2
        cur=$E2E_TMP/settle-b.png
        e2e_grab "$cur" 2>>"$E2E_OUT/tools.log" || e2e_fail "cannot take a screenshot"
        if [[ $(e2e_diff "$prev" "$cur") == 0 ]]; then
            e2e_shot "$name"
            return 0
        fi
        mv "$cur" "$prev"
    done
    e2e_fail "the screen did not settle within ${E2E_TIMEOUT}s"
}

# e2e_shot_changed <name> <reference> <geometry>: screenshots until the region
# differs from the reference, then until it settles; prints the path.
e2e_shot_changed() {
    local name=$1 ref=$2 geom=$3 cur i
    for ((i = 0; i < E2E_TIMEOUT * 5; i++)); do
        cur=$E2E_TMP/changed.png
        e2e_grab "$cur" 2>>"$E2E_OUT/tools.log" || e2e_fail "cannot take a screenshot"
        if [[ $(e2e_diff "$ref" "$cur" "$geom") != 0 ]]; then
            e2e_shot_settled "$name"
            return 0
        fi
        e2e_program_running || e2e_fail "the program ended while waiting for $name"
        sleep 0.2
    done
    cp "$cur" "$E2E_OUT/$name-unchanged.png"
    e2e_fail "$name: the region $geom did not change within ${E2E_TIMEOUT}s"
}

# e2e_crop <in> <geometry> <out>
e2e_crop() { convert "$1" -crop "$2" +repage "$3" || e2e_fail "cannot crop $1 to $2"; }

# e2e_diff <a> <b> [geometry]: the number of pixels that differ (no fuzz).
e2e_diff() {
    local a=$1 b=$2 out
    if (($# > 2)); then
        convert "$a" -crop "$3" +repage "$E2E_TMP/diff-a.png" && a=$E2E_TMP/diff-a.png
        convert "$b" -crop "$3" +repage "$E2E_TMP/diff-b.png" && b=$E2E_TMP/diff-b.png
    fi
    out=$(compare -metric AE "$a" "$b" null: 2>&1)
    [[ $out =~ ^[0-9.e+]+$ ]] || e2e_fail "cannot compare $a and $b: $out"
    printf '%.0f\n' "$out"
}

# The pixels of an image region as "x y r g b" lines (decimal, 0..255),
# coordinates relative to the region.
e2e_pixels() {
    local img=$1 geom=${2:-}
    if [[ -n $geom ]]; then
        convert "$img" -crop "$geom" +repage -alpha off -depth 8 txt:-
    else
        convert "$img" -alpha off -depth 8 txt:-
    fi | awk 'NR > 1 { split($1, p, /[,:]/); gsub(/[()]/, "", $2); split($2, c, ","); print p[1], p[2], c[1], c[2], c[3] }'
}

# Pixel tests for the functions below: an awk condition on r, g and b, or
# one of these names.
e2e_predicate() {
    local r g b
    case $1 in
        eq:*) IFS=, read -r r g b <<<"${1#eq:}"; echo "r == $r && g == $g && b == $b" ;;
        ne:*) IFS=, read -r r g b <<<"${1#ne:}"; echo "!(r == $r && g == $g && b == $b)" ;;
        # The tree's labels, RGB(0,64,128) smoothed onto white or a light
        # highlight: clearly more blue than red. Greys (lines, frame) are not.
        text) echo "b - r >= 40" ;;
        *) echo "$1" ;;
    esac
}

_e2e_offsets() {
    local geom=$1 rest
    rest=${geom#*+}
    _ox=${rest%%+*}
    _oy=${rest#*+}
}

# e2e_pixel <image> <x> <y>: "R,G,B" of one pixel.
e2e_pixel() {
    e2e_pixels "$1" "1x1+$2+$3" | awk '{ print $3 "," $4 "," $5 }'
}

# e2e_count <image> <geometry> <test>: the number of pixels that pass the
# test (see e2e_predicate), e.g. e2e_count shot.png 100x20+5+5 eq:128,128,128
e2e_count() {
    e2e_pixels "$1" "$2" | awk "{ r = \$3; g = \$4; b = \$5 } $(e2e_predicate "$3") { n++ } END { print n + 0 }"
}

# e2e_bands <image> <geometry> <test> [min-height]: the horizontal bands of
# rows that hold pixels passing the test, top to bottom, as
# "top bottom left right" lines (inclusive, screen coordinates). Lines of
# text come out as one band each; bands lower than min-height (default 1)
# rows are left out.
e2e_bands() {
    local _ox _oy
    _e2e_offsets "$2"
    e2e_pixels "$1" "$2" | awk -v ox="$_ox" -v oy="$_oy" -v minh="${4:-1}" "
        { r = \$3; g = \$4; b = \$5 }
        $(e2e_predicate "$3") {"'
            y = $2 + 0; x = $1 + 0
            hit[y] = 1
            if (!(y in lo) || x < lo[y]) lo[y] = x
            if (!(y in hi) || x > hi[y]) hi[y] = x
            if (y > maxy) maxy = y
        }
        END {
            top = -1
            for (y = 0; y <= maxy + 1; y++) {
                if (y in hit) {
                    if (top < 0) { top = y; l = lo[y]; rt = hi[y] }
                    if (lo[y] < l) l = lo[y]
                    if (hi[y] > rt) rt = hi[y]
                } else if (top >= 0) {
                    if (y - top >= minh) print top + oy, y - 1 + oy, l + ox, rt + ox
                    top = -1
                }
            }
        }'
}

# e2e_bbox <image> <geometry> <test>: "left top right bottom" (inclusive,
# screen coordinates) of the pixels that pass the test; empty when none do.
e2e_bbox() {
    local _ox _oy
    _e2e_offsets "$2"
    e2e_pixels "$1" "$2" | awk -v ox="$_ox" -v oy="$_oy" "
        { r = \$3; g = \$4; b = \$5 }
        $(e2e_predicate "$3") {"'
            x = $1 + 0; y = $2 + 0
            if (!n || x < l) l = x
            if (!n || x > rr) rr = x
            if (!n || y < t) t = y
            if (!n || y > bb) bb = y
            n++
        }
        END { if (n) print l + ox, t + oy, rr + ox, bb + oy }'
}

# e2e_common_color <image> <geometry>: "R,G,B" of the most frequent colour
# in the region (the background of a menu, a dialog).
e2e_common_color() {
    e2e_pixels "$1" "$2" | awk '{ n[$3 "," $4 "," $5]++ } END { for (c in n) if (n[c] > best) { best = n[c]; top = c }; print top }'
}

# e2e_first_x <image> <y> <x0> <x1> <test>: the first x from x0 to x1 on
# row y whose pixel passes the test; empty when none does.
e2e_first_x() {
    e2e_pixels "$1" "$(($4 - $3 + 1))x1+$3+$2" |
        awk -v ox="$3" "{ r = \$3; g = \$4; b = \$5 } $(e2e_predicate "$5") { print \$1 + ox; exit }"
}

# e2e_frame_box <image> <geometry>: "left top right bottom" (screen
# coordinates, inclusive) of the longest black rectangle outline in the
# region: the rows and the columns that are more than half black. The tree
# view draws such a one-pixel frame around itself.
e2e_frame_box() {
    local img=$1 geom=$2 w h
    local _ox _oy
    _e2e_offsets "$geom"
    w=${geom%%x*}; h=${geom#*x}; h=${h%%+*}
    e2e_pixels "$img" "$geom" | awk -v ox="$_ox" -v oy="$_oy" -v w="$w" -v h="$h" '
        $3 == 0 && $4 == 0 && $5 == 0 { row[$2 + 0]++; col[$1 + 0]++ }
        END {
            t = -1; b = -1; l = -1; r = -1
            for (y = 0; y < h; y++) if (row[y] > w / 2) { if (t < 0) t = y; b = y }
            for (x = 0; x < w; x++) if (col[x] > h / 2) { if (l < 0) l = x; r = x }
            if (t >= 0 && l >= 0 && b > t && r > l) print l + ox, t + oy, r + ox, b + oy
        }'
}

# e2e_caption_buttons <shot> <x> <y> <w> <h>: finds a dialog's caption
# buttons by their black glyphs in the right third of the caption, the
# dialog's outer rectangle starting at x,y, w wide, its caption within h
# rows of the top. Sets buttons to "left right" of each glyph, right to left
# (close, maximise or restore, minimise), and by to their middle row.
e2e_caption_buttons() {
    local shot=$1 x=$2 y=$3 w=$4 h=$5 region ct cb
    region="$((w / 3))x${h}+$((x + w - w / 3))+$y"
    read -r _ ct _ cb < <(e2e_bbox "$shot" "$region" eq:0,0,0)
    [[ -n ${cb:-} ]] || e2e_fail "no caption buttons ($shot)"
    by=$(((ct + cb) / 2))
    mapfile -t buttons < <(e2e_pixels "$shot" "$region" | awk -v ox=$((x + w - w / 3)) '
        $3 == 0 && $4 == 0 && $5 == 0 { col[$1 + 0] = 1; if ($1 + 0 > max) max = $1 + 0 }
        END {
            right = -1
            for (x = max + 1; x >= -1; x--) {
                if (x in col) { if (right < 0) right = x }
                else if (right >= 0) { print x + 1 + ox, right + ox; right = -1 }
            }
        }')
    ((${#buttons[@]} == 3)) || e2e_fail "expected three caption buttons, found ${#buttons[@]} ($shot)"
}

# e2e_click_button <n>: clicks the middle of the n-th button found last.
e2e_click_button() {
    local l r
    read -r l r <<<"${buttons[$1]}"
    e2e_click $(((l + r) / 2)) "$by"
}

# e2e_shot_view <window> <name> <what>: a settled screenshot <name> with the
# window's framed tree view in it; sets view_shot to its path, wx wy ww wh to
# the window's rectangle, fl ft fr fb to the view's frame, and iw and inside
# to the width and the geometry of the view within its one-pixel frame.
# <what> names the window in a failure.
e2e_shot_view() {
    read -r wx wy ww wh < <(e2e_geometry "$1")
    view_shot=$(e2e_shot_settled "$2")
    read -r fl ft fr fb < <(e2e_frame_box "$view_shot" "${ww}x${wh}+${wx}+${wy}")
    [[ -n ${fb:-} ]] || e2e_fail "no framed tree view in the $3"
    iw=$((fr - fl - 1))
    inside="${iw}x$((fb - ft - 1))+$((fl + 1))+$((ft + 1))"
}

# Real input. Every pointer action moves the pointer first, so a script
# never depends on where a previous step left it.
# e2e_move <x> <y>: moves the pointer and waits until it is there. (xdotool's
# --sync waits long for a move that is not needed, so that is skipped.)
e2e_move() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell 2>/dev/null)"
    [[ ${X:-} == "$1" && ${Y:-} == "$2" ]] && return 0
    xdotool mousemove --sync "$1" "$2" || e2e_fail "xdotool cannot move the pointer to $1,$2"
}

# e2e_click <x> <y> [button]: button 1 by default; 3 is the right button,
# 4 and 5 turn the wheel up and down.
e2e_click() {
    e2e_move "$1" "$2"
    xdotool click "${3:-1}" || e2e_fail "xdotool cannot click at $1,$2"
}

# e2e_drag <x0> <y0> <x1> <y1>: presses the left button, moves in steps,
# releases.
e2e_drag() {
    local x0=$1 y0=$2 x1=$3 y1=$4 i steps=10
    e2e_move "$x0" "$y0"
    xdotool mousedown 1 || e2e_fail "xdotool cannot press at $x0,$y0"
    for ((i = 1; i <= steps; i++)); do
        e2e_move $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    done
    xdotool mouseup 1 || e2e_fail "xdotool cannot release at $x1,$y1"
}

e2e_key() { xdotool key --clearmodifiers "$@" || e2e_fail "xdotool cannot press $*"; }

e2e_type() { xdotool type --delay 30 "$1" || e2e_fail "xdotool cannot type '$1'"; }

# e2e_wait_exit: waits for the program to end by itself and sets
# E2E_EXIT_STATUS to its exit status. Not for a command substitution: only
# the script's own shell can collect the status of its child.
e2e_wait_exit() {
    local pid=$E2E_PROGRAM_PID
    E2E_PROGRAM_PID=""
    _e2e_ended() { ! kill -0 "$pid" 2>/dev/null; }
    e2e_wait_for "the program to end" _e2e_ended
    wait "$pid"
    E2E_EXIT_STATUS=$?
}

# e2e_expect <description> <command...>: fails with the description unless
# the command succeeds.
e2e_expect() {
    local what=$1
    shift
    "$@" >/dev/null || e2e_fail "$what"
}
