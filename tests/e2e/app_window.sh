# The main dialog as a window: dragging the size grip makes it larger and
# the tree view follows with its margins; it cannot be made smaller than it
# opened; maximise and restore; the system menu, opened with Alt+Space and
# with a click on the caption's icon, has "About Wickmere..." which opens the
# About box, closed by its OK button or by Enter; the system menu's Close
# ends the program with exit status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"
e2e_start_wickmere --wm
read -r sw sh < <(xdotool getdisplaygeometry)

# Measures the dialog in a screenshot: sets wx wy ww wh (outer rectangle),
# fl ft fr fb (the view's frame), vr (right edge of the view with its scroll
# bar), the four margins between the view and the outer edges, and grip
# (the number of grip dots in the lower-right corner) with gx gy, their
# middle.
measure() {
    local shot=$1 background
    read -r wx wy ww wh < <(e2e_geometry "$win")
    read -r fl ft fr fb < <(e2e_frame_box "$shot" "${ww}x${wh}+${wx}+${wy}")
    [[ -n ${fb:-} ]] || e2e_fail "no framed tree view in the dialog ($shot)"
    background=$(e2e_pixel "$shot" $((fl - 3)) $((ft + 20)))
    vr=$(e2e_first_x "$shot" $(((ft + fb) / 2)) $((fr + 1)) $((wx + ww - 1)) "eq:$background")
    [[ -n $vr ]] || e2e_fail "no dialog background right of the view ($shot)"
    vr=$((vr - 1))
    margin_left=$((fl - wx))
    margin_top=$((ft - wy))
    margin_right=$((wx + ww - 1 - vr))
    margin_bottom=$((wy + wh - 1 - fb))
    # The grip's dots are mid greys, in the corner beyond the view.
    local corner="$((wx + ww - 1 - vr))x$((wy + wh - 1 - fb))+$((vr + 1))+$((fb + 1))"
    local dots="r == g && g == b && r >= 170 && r <= 210"
    grip=$(e2e_count "$shot" "$corner" "$dots")
    gx="" gy=""
    if ((grip > 0)); then
        local l t r b
        read -r l t r b < <(e2e_bbox "$shot" "$corner" "$dots")
        gx=$(((l + r) / 2)) gy=$(((t + b) / 2))
    fi
    e2e_log "dialog ${ww}x${wh}+${wx}+${wy}; view $fl,$ft to $vr,$fb; margins $margin_left $margin_top $margin_right $margin_bottom; grip dots $grip"
}

e2e_step "the dialog opens with its size grip"
# The caption shows whether the dialog is active, and the window manager
# makes it so on the first click: a click on the caption does that first, so
# that every shot below shows the same active caption.
read -r x0 y0 w0 h0 < <(e2e_geometry "$win")
e2e_click $((x0 + w0 / 2)) $((y0 + 10))
s0=$(e2e_shot_settled opened)
measure "$s0"
x0=$wx y0=$wy w0=$ww h0=$wh
m0="$margin_left $margin_top $margin_right $margin_bottom"
((grip >= 6)) || e2e_fail "no size grip in the lower-right corner"
g0x=$gx g0y=$gy

e2e_step "dragging the grip makes the dialog larger and the view follows"
e2e_drag "$gx" "$gy" $((gx + 150)) $((gy + 100))
s1=$(e2e_shot_changed larger "$s0" "$((sw))x$((sh))+0+0")
measure "$s1"
((wx == x0 && wy == y0)) || e2e_fail "the dialog moved from $x0,$y0 to $wx,$wy while sized by its grip"
((ww == w0 + 150 && wh == h0 + 100)) ||
    e2e_fail "after dragging the grip by 150,100 the dialog is ${ww}x${wh}, was ${w0}x${h0}"
[[ "$margin_left $margin_top $margin_right $margin_bottom" == "$m0" ]] ||
    e2e_fail "the view's margins changed from $m0 to $margin_left $margin_top $margin_right $margin_bottom"
((grip >= 6 && gx == g0x + 150 && gy == g0y + 100)) || e2e_fail "the grip did not follow the corner"

e2e_step "the grip cannot make the dialog smaller than it opened"
e2e_drag "$gx" "$gy" $((gx - 300)) $((gy - 250))
s2=$(e2e_shot_changed smallest "$s1" "$((sw))x$((sh))+0+0")
measure "$s2"
((ww == w0 && wh == h0)) || e2e_fail "dragging the grip far up and left gave ${ww}x${wh}; the dialog opened at ${w0}x${h0}"
((wx == x0 && wy == y0)) || e2e_fail "the dialog moved to $wx,$wy"
[[ "$margin_left $margin_top $margin_right $margin_bottom" == "$m0" ]] ||
    e2e_fail "the view's margins changed from $m0 to $margin_left $margin_top $margin_right $margin_bottom"
n=$(e2e_diff "$s0" "$s2" "${ww}x${wh}+${wx}+${wy}")
((n == 0)) || e2e_fail "back at its first size the dialog does not look as it did ($n pixels differ)"

# The caption's buttons in a screenshot of the dialog as measured last.
caption_buttons() { e2e_caption_buttons "$1" "$wx" "$wy" "$ww" $((margin_top - 8)); }

e2e_step "the maximise button fills the screen and the view follows; the grip goes"
caption_buttons "$s2"
e2e_click_button 1
s3=$(e2e_shot_changed maximised "$s2" "$((sw))x$((sh))+0+0")
measure "$s3"
((wx == 0 && wy == 0 && ww == sw && wh == sh)) ||
    e2e_fail "maximised, the dialog is ${ww}x${wh}+${wx}+${wy} on a ${sw}x${sh} screen"
((fb - ft > sh - 100 && vr - fl > sw - 60)) || e2e_fail "maximised, the view does not fill the dialog"
((grip == 0)) || e2e_fail "the size grip is drawn in the maximised dialog"

e2e_step "the restore button brings back the first size"
caption_buttons "$s3"
e2e_click_button 1
s4=$(e2e_shot_changed restored "$s3" "$((sw))x$((sh))+0+0")
measure "$s4"
((wx == x0 && wy == y0 && ww == w0 && wh == h0)) ||
    e2e_fail "restored, the dialog is ${ww}x${wh}+${wx}+${wy}, not ${w0}x${h0}+${x0}+${y0}"
n=$(e2e_diff "$s0" "$s4" "${ww}x${wh}+${wx}+${wy}")
((n == 0)) || e2e_fail "restored, the dialog does not look as it did ($n pixels differ)"

# Opens the system menu with Alt+Space, the pointer below the dialog as it
# opened; sets popup to the menu's window.
open_system_menu() {
    e2e_move $((x0 + w0 / 2)) $((y0 + h0 + 60))
    before=$(e2e_windows)
    e2e_key alt+space
    popup=$(e2e_wait_new_window "$before")
}

# menu_items <popup> <name>: reads an open menu in a settled screenshot
# <name>; sets items ("top bottom left right" of each item, top to bottom;
# separators are left out).
menu_items() {
    local popup=$1 shot px py pw ph bg
    read -r px py pw ph < <(e2e_geometry "$popup")
    shot=$(e2e_shot_settled "$2")
    bg=$(e2e_common_color "$shot" "${pw}x${ph}+${px}+${py}")
    mapfile -t items < <(e2e_bands "$shot" "$((pw - 8))x$((ph - 4))+$((px + 4))+$((py + 2))" "ne:$bg" 5)
}

# Opens the About box from an open system menu: the last item of the menu,
# below its last separator. Sets about to the About box's window.
about_from_menu() {
    local popup=$1
    menu_items "$popup" "$2"
    ((${#items[@]} >= 7)) || e2e_fail "the system menu shows ${#items[@]} items, expected at least 7"
    local t b l r
    read -r t b l r < <(printf '%s\n' "${items[-1]}")
    e2e_click $((l + 10)) $(((t + b) / 2))
    about=$(e2e_wait_window '^About Wickmere$')
    e2e_wait_for "the system menu to close" e2e_window_gone "$popup"
}

# Finds the About box's OK button: below the caption, at the right.
about_ok_button() {
    local shot=$1 ax ay aw ah bg t b l r
    read -r ax ay aw ah < <(e2e_geometry "$about")
    bg=$(e2e_pixel "$shot" $((ax + aw / 2)) $((ay + ah - 8)))
    mapfile -t parts < <(e2e_bands "$shot" "$((aw * 3 / 10))x$((ah - 12))+$((ax + aw * 7 / 10 - 6))+$ay" "ne:$bg" 5)
    ((${#parts[@]} >= 2)) || e2e_fail "no OK button in the About box"
    read -r t b l r < <(printf '%s\n' "${parts[1]}")
    okx=$(((l + r) / 2)) oky=$(((t + b) / 2))
}

e2e_step "Alt+Space opens the system menu; its last item opens the About box; OK closes it"
open_system_menu
about_from_menu "$popup" system-menu
s5=$(e2e_shot_settled about)
n=$(e2e_count "$s5" "$(e2e_geometry_im "$about")" "r < 80 && g < 80 && b < 80")
((n > 100)) || e2e_fail "the About box shows almost nothing ($n dark pixels)"
about_ok_button "$s5"
e2e_click "$okx" "$oky"
e2e_wait_window_gone '^About Wickmere$'
e2e_expect "the main dialog is not shown after the About box" e2e_windows_named '^CBranchPane$'

e2e_step "a click on the caption's icon opens the system menu too; Enter closes the About box"
s6=$(e2e_shot_settled back)
read -r il it ir ib < <(e2e_bbox "$s6" "40x$((margin_top - 8))+$x0+$y0" eq:0,0,0)
[[ -n ${ib:-} ]] || e2e_fail "no icon in the caption"
before=$(e2e_windows)
e2e_click $(((il + ir) / 2)) $(((it + ib) / 2))
popup=$(e2e_wait_new_window "$before")
about_from_menu "$popup" icon-menu
e2e_shot_settled about-again >/dev/null
e2e_key Return
e2e_wait_window_gone '^About Wickmere$'

e2e_step "the system menu's Close ends the program with exit status 0"
open_system_menu
menu_items "$popup" close-menu
# Close is the item before About.
read -r t b l r < <(printf '%s\n' "${items[-2]}")
e2e_click $((l + 10)) $(((t + b) / 2))
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
