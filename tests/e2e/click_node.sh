# show_tree as a person uses it: the sample tree opens in a plain window; a
# click on a node with children closes it, so that the tree below it moves up
# by the node's subtree while everything above stays; a second click brings
# the subtree back. Resizing the window resizes the view with it, and the
# close button ends the program.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"
e2e_start_xvfb
E2E_CLASS=show_tree
e2e_start_program "$E2E_BUILD/tools/show_tree"

e2e_step "the window opens with the framed sample tree"
win=$(e2e_wait_window '^Wickmere tree view$')
e2e_shot_view "$win" opened window
s0=$view_shot
e2e_log "window ${ww}x${wh}+${wx}+${wy}, view frame $fl,$ft to $fr,$fb"
mapfile -t bands < <(e2e_bands "$s0" "$inside" text)
((${#bands[@]} >= 10)) || e2e_fail "only ${#bands[@]} lines of text in the view; the sample is not shown"

e2e_step "a click on a node with children closes it where the tree shrank"
# The third line is the group of works of the first writer, with three
# one-line children below it.
read -r t3 b3 l3 _ < <(printf '%s\n' "${bands[2]}")
read -r t4 _ < <(printf '%s\n' "${bands[3]}")
read -r t7 _ < <(printf '%s\n' "${bands[6]}")
e2e_click $((l3 + 10)) $(((t3 + b3) / 2))
s1=$(e2e_shot_changed closed "$s0" "$inside")
above="$((fr - fl - 1))x$((t3 - ft - 1))+$((fl + 1))+$((ft + 1))"
n=$(e2e_diff "$s0" "$s1" "$above")
((n == 0)) || e2e_fail "closing the node changed $n pixels above it"
shrank="$((fr - fl - 1))x$((fb - t4))+$((fl + 1))+$t4"
n=$(e2e_diff "$s0" "$s1" "$shrank")
((n > 0)) || e2e_fail "nothing changed below the closed node"
# What followed the three children now follows the node itself.
rows=$((fb - 1 - (t7 - 2) + 1))
e2e_crop "$s1" "$((fr - fl - 1))x$rows+$((fl + 1))+$((t4 - 2))" "$E2E_TMP/after.png"
e2e_crop "$s0" "$((fr - fl - 1))x$rows+$((fl + 1))+$((t7 - 2))" "$E2E_TMP/before.png"
n=$(e2e_diff "$E2E_TMP/after.png" "$E2E_TMP/before.png")
((n == 0)) || e2e_fail "the tree below the closed node did not move up by its subtree ($n pixels differ)"

e2e_step "a second click opens it again"
e2e_click $((l3 + 10)) $(((t3 + b3) / 2))
s2=$(e2e_shot_changed reopened "$s1" "$inside")
n=$(e2e_diff "$s0" "$s2" "$inside")
((n == 0)) || e2e_fail "opening the node again did not restore the view ($n pixels differ)"

e2e_step "the view follows the window when it is resized"
xdotool windowsize "$win" $((ww + 200)) $((wh + 100)) || e2e_fail "xdotool cannot resize the window"
s3=$(e2e_shot_changed resized "$s2" "${ww}x${wh}+${wx}+${wy}")
read -r wx2 wy2 ww2 wh2 < <(e2e_geometry "$win")
((ww2 > ww && wh2 > wh)) || e2e_fail "the window did not grow (${ww2}x${wh2})"
read -r gl gt gr gb < <(e2e_frame_box "$s3" "${ww2}x${wh2}+${wx2}+${wy2}")
[[ -n ${gb:-} ]] || e2e_fail "no framed tree view after the resize"
# The margins around the view (and its scroll bar, if shown) stay as they
# were: the view grew by what the window grew.
((gl == fl && gt == ft)) || e2e_fail "the view moved from $fl,$ft to $gl,$gt"
((gb - ft == fb - ft + (wh2 - wh))) || e2e_fail "the view is $((gb - gt + 1)) high, expected $((fb - ft + 1 + wh2 - wh))"

e2e_step "the close button ends the program"
read -r cl ct cr cb < <(e2e_bbox "$s3" "28x$((ft - wy2))+$((wx2 + ww2 - 28))+$wy2" eq:0,0,0)
[[ -n ${cb:-} ]] || e2e_fail "no close button in the caption"
e2e_click $(((cl + cr) / 2)) $(((ct + cb) / 2))
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
