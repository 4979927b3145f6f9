# Wickmere as a reader uses it: the program opens with the sample tree and a
# scroll bar; a click closes a node and a second click opens it again; the
# wheel and the scroll bar's arrows scroll by a line and back; the thumb
# dragged to the end shows the end of the tree; the close button ends the
# program with exit status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"

e2e_step "the dialog opens with the sample tree and a scroll bar"
e2e_start_wickmere
e2e_shot_view "$win" opened dialog
s0=$view_shot
e2e_log "dialog ${ww}x${wh}+${wx}+${wy}, view frame $fl,$ft to $fr,$fb"
ih=$((fb - ft - 1))

n=$(e2e_count "$s0" "$inside" eq:0,64,128)
((n > 0)) || e2e_fail "no pixel of the label colour RGB(0,64,128) in the view"
n=$(e2e_count "$s0" "$inside" text)
((n > 1000)) || e2e_fail "only $n label pixels in the view; the sample tree is not shown"
mapfile -t bands < <(e2e_bands "$s0" "$inside" text)
((${#bands[@]} >= 10)) || e2e_fail "only ${#bands[@]} lines of text in the view"
# The opened sample is taller than the view: text down to its bottom.
read -r _ last_bottom _ < <(printf '%s\n' "${bands[-1]}")
((last_bottom > fb - 25)) || e2e_fail "the text ends at $last_bottom, well above the bottom of the view ($fb)"

# The scroll bar is the strip between the frame and the dialog's background.
background=$(e2e_pixel "$s0" $((fl - 3)) $((ft + 20)))
mid=$(((ft + fb) / 2))
bar_right=$(e2e_first_x "$s0" "$mid" $((fr + 1)) $((wx + ww - 1)) "eq:$background")
[[ -n $bar_right ]] || e2e_fail "no dialog background right of the view"
bw=$((bar_right - fr - 1))
((bw >= 8 && bw <= 40)) || e2e_fail "no scroll bar right of the view's frame (strip of $bw pixels)"
bar="${bw}x$((fb - ft + 1))+$((fr + 1))+$ft"
n=$(e2e_count "$s0" "$bar" ne:255,255,255)
total=$((bw * (fb - ft + 1)))
((n * 2 > total)) || e2e_fail "the strip right of the view is mostly white ($n of $total pixels not white): no scroll bar"
e2e_log "scroll bar $bar, ${#bands[@]} lines of text"

e2e_step "a click on a node closes it, a second click opens it again"
# The first three labels are one line each: the person, a fact, and the
# group of works with three children below it.
read -r t3 b3 l3 _ < <(printf '%s\n' "${bands[2]}")
read -r t4 _ < <(printf '%s\n' "${bands[3]}")
read -r t7 _ < <(printf '%s\n' "${bands[6]}")
# The focus cue shows from the start, on the first node; a click takes it to
# the node clicked. Two clicks first, so that the shots compared below all
# have it on the third node.
e2e_click $((l3 + 10)) $(((t3 + b3) / 2))
s_closed=$(e2e_shot_changed focus-closed "$s0" "$inside")
e2e_click $((l3 + 10)) $(((t3 + b3) / 2))
s0=$(e2e_shot_changed focus-reopened "$s_closed" "$inside")
e2e_click $((l3 + 10)) $(((t3 + b3) / 2))
s1=$(e2e_shot_changed closed "$s0" "$inside")
above="$((fr - fl - 1))x$((t3 - ft - 1))+$((fl + 1))+$((ft + 1))"
n=$(e2e_diff "$s0" "$s1" "$above")
((n == 0)) || e2e_fail "closing a node changed $n pixels above it"
# What followed the three children now follows the node itself: the rows
# from the fourth line down are the old rows from the seventh line down.
shift_by=$((t7 - t4))
rows=$((fb - 1 - (t7 - 2) + 1))
e2e_crop "$s1" "$((fr - fl - 1))x$rows+$((fl + 1))+$((t4 - 2))" "$E2E_TMP/after.png"
e2e_crop "$s0" "$((fr - fl - 1))x$rows+$((fl + 1))+$((t7 - 2))" "$E2E_TMP/before.png"
n=$(e2e_diff "$E2E_TMP/after.png" "$E2E_TMP/before.png")
((n == 0)) || e2e_fail "after closing the node the tree below it did not move up by its $shift_by-pixel subtree ($n pixels differ)"
e2e_click $((l3 + 10)) $(((t3 + b3) / 2))
s2=$(e2e_shot_changed reopened "$s1" "$inside")
n=$(e2e_diff "$s0" "$s2" "$inside")
((n == 0)) || e2e_fail "opening the node again did not restore the view ($n pixels differ)"

e2e_step "the wheel scrolls one line down and back up"
view="$((fr - fl + 1 + bw))x$((fb - ft + 1))+$fl+$ft"
cx=$(((fl + fr) / 2))
cy=$(((ft + fb) / 2))
e2e_click "$cx" "$cy" 5
s3=$(e2e_shot_changed wheel-down "$s0" "$inside")
# The tree moved up by some number of pixels and is otherwise the same.
step=""
for ((d = 1; d <= 60; d++)); do
    e2e_crop "$s3" "$((fr - fl - 1))x$((ih - d))+$((fl + 1))+$((ft + 1))" "$E2E_TMP/after.png"
    e2e_crop "$s0" "$((fr - fl - 1))x$((ih - d))+$((fl + 1))+$((ft + 1 + d))" "$E2E_TMP/before.png"
    if [[ $(e2e_diff "$E2E_TMP/after.png" "$E2E_TMP/before.png") == 0 ]]; then
        step=$d
        break
    fi
done
[[ -n $step ]] || e2e_fail "after one wheel step down the view is not the old view moved up"
e2e_log "one line is $step pixels"
n=$(e2e_diff "$s0" "$s3" "$bar")
((n > 0)) || e2e_fail "the scroll bar did not change when the view scrolled"
e2e_click "$cx" "$cy" 4
s4=$(e2e_shot_changed wheel-up "$s3" "$inside")
n=$(e2e_diff "$s0" "$s4" "$view")
((n == 0)) || e2e_fail "one wheel step up did not return to the top ($n pixels differ)"

e2e_step "the scroll bar's arrows scroll as the wheel does"
arrow_x=$((fr + 1 + bw / 2))
e2e_click "$arrow_x" $((fb - bw / 2))
s5=$(e2e_shot_changed arrow-down "$s4" "$inside")
n=$(e2e_diff "$s3" "$s5" "$view")
((n == 0)) || e2e_fail "a click on the down arrow did not scroll one line as the wheel does ($n pixels differ)"
e2e_click "$arrow_x" $((ft + bw / 2))
s6=$(e2e_shot_changed arrow-up "$s5" "$inside")
n=$(e2e_diff "$s0" "$s6" "$view")
((n == 0)) || e2e_fail "a click on the up arrow did not return to the top ($n pixels differ)"

e2e_step "dragging the thumb to the end shows the end of the tree"
# The thumb is the dark part of the bar between its two arrow buttons.
read -r _ thumb_top _ thumb_bottom < <(e2e_bbox "$s6" "1x$((fb - ft + 1 - 2 * bw))+$arrow_x+$((ft + bw))" "r <= 200")
[[ -n ${thumb_bottom:-} ]] || e2e_fail "no thumb in the scroll bar"
e2e_drag "$arrow_x" $(((thumb_top + thumb_bottom) / 2)) "$arrow_x" $((fb + 40))
s7=$(e2e_shot_changed thumb-end "$s6" "$inside")
mapfile -t bands < <(e2e_bands "$s7" "$inside" text)
read -r _ last_bottom _ < <(printf '%s\n' "${bands[-1]}")
# At the end, the last label sits a few pixels above the bottom of the view,
# with nothing cut off below it.
((last_bottom < fb - 2 && last_bottom > fb - 25)) ||
    e2e_fail "at the end of the bar the last text ends at $last_bottom, the view at $fb"
read -r _ thumb_top _ thumb_bottom < <(e2e_bbox "$s7" "1x$((fb - ft + 1 - 2 * bw))+$arrow_x+$((ft + bw))" "r <= 200")
((thumb_bottom >= fb - bw - 2)) || e2e_fail "the thumb did not follow to the end of the bar (bottom at $thumb_bottom)"

e2e_step "the close button ends the program with exit status 0"
# The close button is the rightmost of the caption buttons; its cross is
# black.
read -r cl ct cr cb < <(e2e_bbox "$s7" "28x$((ft - wy))+$((wx + ww - 28))+$wy" eq:0,0,0)
[[ -n ${cb:-} ]] || e2e_fail "no close button in the caption"
e2e_click $(((cl + cr) / 2)) $(((ct + cb) / 2))
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
[[ -z $(e2e_windows) ]] || e2e_fail "windows are left after the program ended"
