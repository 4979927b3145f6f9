# The main dialog under GNOME's window manager on X11 (mutter, in a D-Bus
# session of its own, which ends with the script): maximising fills the
# screen from its top-left corner and restoring brings back the rectangle it
# had; GNOME keeps Alt+Space for its own window menu, and F1 opens the About
# box all the same; Alt+F4 ends the program with exit status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_own_bus "$@"
e2e_begin "$@"
command -v mutter >/dev/null 2>&1 || e2e_fail "missing tool: mutter (tools/deps.sh installs it)"
e2e_start_xvfb 1024x768x24
HOME=$E2E_TMP mutter --x11 --replace >"$E2E_OUT/wm.log" 2>&1 &
E2E_PIDS+=("$!")
wm_pid=$!
_wm_ready() {
    kill -0 "$wm_pid" 2>/dev/null || e2e_fail "mutter ended at start: $(tail -n 5 "$E2E_OUT/wm.log" | tr '\n' ' ')"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
e2e_wait_for "mutter" _wm_ready
e2e_start_program "$E2E_BUILD/app/wickmere"
win=$(e2e_wait_window '^CBranchPane$')
read -r sw sh < <(xdotool getdisplaygeometry)

_at() { [[ $(e2e_geometry "$win") == "$1" ]]; }

e2e_step "the dialog opens and a click on its caption makes it active"
read -r x0 y0 w0 h0 < <(e2e_geometry "$win")
e2e_click $((x0 + w0 / 2)) $((y0 + 10))
e2e_shot_settled opened >/dev/null

e2e_step "a double-click on the caption fills the screen from its top-left corner and another restores it"
e2e_move $((x0 + w0 / 2)) $((y0 + 10))
xdotool click --repeat 2 --delay 80 1 || e2e_fail "xdotool cannot double-click"
e2e_wait_for "the maximised dialog at 0,0 filling the ${sw}x${sh} screen (it is at $(e2e_geometry "$win"))" _at "0 0 $sw $sh"
e2e_shot_settled maximised >/dev/null
e2e_move $((sw / 2)) 10
xdotool click --repeat 2 --delay 80 1 || e2e_fail "xdotool cannot double-click"
e2e_wait_for "the dialog back at $x0 $y0 $w0 $h0" _at "$x0 $y0 $w0 $h0"
e2e_shot_settled restored >/dev/null

e2e_step "F1 opens the About box; Enter closes it"
e2e_key F1
e2e_wait_window '^About Wickmere$' >/dev/null
e2e_shot_settled about >/dev/null
e2e_key Return
e2e_wait_window_gone '^About Wickmere$'

e2e_step "Alt+F4 ends the program with exit status 0"
e2e_key alt+F4
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
