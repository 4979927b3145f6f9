# Wickmere from the keyboard alone: the focus cue, a dotted rectangle on the
# focus node, shows from the start; Down moves it on; Up and Left close the
# first node just as a click on it does, and Right opens it again; Shift+F10
# opens the context menu, "i" and Enter choose "Insert Child", and a typed
# label and Enter add the node below the focus node.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"
e2e_start_wickmere --wm

xdotool windowfocus --sync "$win" || e2e_fail "xdotool cannot focus the dialog"
e2e_shot_view "$win" opened dialog
s0=$view_shot
mapfile -t bands0 < <(e2e_bands "$s0" "$inside" text)
((${#bands0[@]} >= 4)) || e2e_fail "only ${#bands0[@]} lines of text in the view"
read -r t1 b1 l1 _ < <(printf '%s\n' "${bands0[0]}")
read -r t1b b1b _ < <(printf '%s\n' "${bands0[1]}")
# The rows of the first line and of the second, with the rectangle's margin.
line1="${iw}x$((b1 - t1 + 9))+$((fl + 1))+$((t1 - 4))"
line2="${iw}x$((b1b - t1b + 9))+$((fl + 1))+$((t1b - 4))"
black0=$(e2e_count "$s0" "$line1" "eq:0,0,0")
((black0 > 40)) || e2e_fail "no dotted focus rectangle on the first node at start ($black0 black pixels)"

e2e_step "Down moves the focus cue to the next node"
e2e_key Down
s1=$(e2e_shot_changed down "$s0" "$inside")
black1=$(e2e_count "$s1" "$line1" "eq:0,0,0")
black2=$(e2e_count "$s1" "$line2" "eq:0,0,0")
((black1 < black0 - 40 && black2 > 40)) ||
    e2e_fail "the dotted focus rectangle did not move down ($black0 then $black1 black pixels on the first line, $black2 on the second)"
# Above the first node and the focus rectangle around it.
n=$(e2e_diff "$s0" "$s1" "${iw}x$((t1 - ft - 5))+$((fl + 1))+$((ft + 1))")
((n == 0)) || e2e_fail "Down changed $n pixels above the first line"

e2e_step "Up, then Left closes the first node as a click on it would, and Right opens it"
e2e_key Up
s2=$(e2e_shot_changed up "$s1" "$inside")
t2=$t1 b2=$b1 l2=$l1
e2e_key Left
s3=$(e2e_shot_changed closed "$s2" "$inside")
e2e_key Right
s4=$(e2e_shot_changed reopened "$s3" "$inside")
n=$(e2e_diff "$s2" "$s4" "$inside")
((n == 0)) || e2e_fail "Right did not open the first node again ($n pixels differ)"
e2e_click $((l2 + 10)) $(((t2 + b2) / 2))
s5=$(e2e_shot_changed clicked "$s4" "$inside")
n=$(e2e_diff "$s3" "$s5" "$inside")
((n == 0)) || e2e_fail "a click on the first node does not look like Left on it ($n pixels differ)"
e2e_key Right

e2e_step "Shift+F10, \"i\" and Enter run \"Insert Child\"; a label and Enter add the node"
s6=$(e2e_shot_changed opened-again "$s5" "$inside")
before=$(e2e_windows)
e2e_key shift+F10
popup=$(e2e_wait_new_window "$before")
read -r px py _ _ < <(e2e_geometry "$popup")
((px >= l2 - 3 && px <= l2 + 12 && py >= t2 - 4 && py <= b2 + 4)) ||
    e2e_fail "the menu opened at $px,$py, not at the focus node's label ($l2,$t2)"
e2e_key i
e2e_key Return
e2e_wait_for "the context menu to close" e2e_window_gone "$popup"
dialog=$(e2e_wait_window '^Enter Node Text$')
e2e_type "Zebra finch"
e2e_key Return
e2e_wait_window_gone '^Enter Node Text$'
s7=$(e2e_shot_changed inserted "$s6" "$inside")
mapfile -t bands7 < <(e2e_bands "$s7" "$inside" text)
read -r _ _ lc _ < <(printf '%s\n' "${bands0[1]}")
read -r _ _ nl nr < <(printf '%s\n' "${bands7[1]}")
((nl >= lc - 3 && nl <= lc + 3)) || e2e_fail "the new label starts at x=$nl, the focus node's first child's at x=$lc"
((nr - nl > 30)) || e2e_fail "the second line ($nl..$nr) is not the new label"

e2e_step "Escape ends the dialog and the program"
e2e_key Escape
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
