# The main dialog on a Wayland compositor (weston), as KDE Plasma's and
# GNOME's sessions run it where qt6-wayland is installed: it opens; dragging
# the caption moves it and dragging its corner sizes it, through the
# compositor; maximising fills the screen from its top-left corner and
# restoring brings back the rectangle it had, by a double-click on the
# caption, by the maximise button and by the system menu, and the program
# still runs; the context menu opens at the pointer; F1 and the system menu
# open the About box, F2 the node-text dialog; Alt+F4 ends the program with
# exit status 0. The program cannot tell where its windows are on Wayland,
# so they are found by their pixels (lib.sh, e2e_start_compositor).
# mutter_window.sh runs the same under mutter, where the system menu opens
# from the caption's icon: mutter keeps Alt+Space for its own window menu.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"
e2e_start_compositor
e2e_start_program "$E2E_BUILD/app/wickmere"
IFS=x read -r sw sh <<<"$E2E_SCREEN"

# The pointer waits in a corner, where weston draws it over nothing.
park() { e2e_move $((sw - 12)) $((sh - 24)); }

# shown <name>: a settled screenshot; sets shot, and x y w h to the rectangle
# of what weston shows besides its background.
shown() {
    shot=$(e2e_shot_settled "$1")
    x="" y="" w="" h=""
    read -r x y w h < <(e2e_wl_rect "$shot")
    [[ -n $h ]] || e2e_fail "nothing is shown ($shot)"
}

# expect_rect <name> <what> <x y w h>: waits until the window shows at that
# rectangle (the compositor takes its time when the machine is busy), then
# takes the settled shot <name> as shown does.
expect_rect() {
    local name=$1 what=$2 want=$3 i now=""
    for ((i = 0; i < E2E_TIMEOUT * 2; i++)); do
        e2e_program_running || e2e_fail "$what: the program ended"
        e2e_grab "$E2E_TMP/poll.png" 2>/dev/null && now=$(e2e_wl_rect "$E2E_TMP/poll.png")
        [[ $now == "$want" ]] && break
        sleep 0.5
    done
    shown "$name"
    [[ "$x $y $w $h" == "$want" ]] || e2e_fail "$what: the dialog is at $x $y $w $h (X Y W H), expected $want"
}

# The tree view's one-pixel frame in the last shot: sets fl ft fr fb.
view_frame() {
    read -r fl ft fr fb < <(e2e_frame_box "$shot" "${w}x${h}+${x}+${y}")
    [[ -n ${fb:-} ]] || e2e_fail "no framed tree view in the dialog ($shot)"
}

_e2e_dialog_shown() {
    local s=$E2E_TMP/start.png
    e2e_grab "$s" 2>/dev/null && [[ -n $(e2e_wl_rect "$s") ]]
}

e2e_step "the dialog opens"
park
e2e_wait_for "the main dialog" _e2e_dialog_shown
shown opened
((w > 300 && h > 200)) || e2e_fail "the dialog opened at ${w}x${h}"
view_frame
# A click on the caption makes it the active window, as a user's first
# click does; every shot below has the active caption.
e2e_click $((x + w / 2)) $((y + 10))
park
shown active
x0=$x y0=$y w0=$w h0=$h

e2e_step "dragging the caption moves the dialog"
e2e_drag $((x0 + w0 / 2)) $((y0 + 10)) $((x0 + w0 / 2 + 70)) $((y0 + 10 + 50))
park
expect_rect moved "after dragging the caption by 70,50" "$((x0 + 70)) $((y0 + 50)) $w0 $h0"

e2e_step "dragging the lower-right corner sizes the dialog and the view follows"
view_frame
fr0=$fr fb0=$fb
e2e_drag $((x + w - 3)) $((y + h - 3)) $((x + w - 3 + 90)) $((y + h - 3 + 60))
park
expect_rect sized "after dragging the corner by 90,60" "$((x0 + 70)) $((y0 + 50)) $((w0 + 90)) $((h0 + 60))"
view_frame
((fr == fr0 + 90 && fb == fb0 + 60)) || e2e_fail "the view's lower-right corner went from $fr0,$fb0 to $fr,$fb"
normal="$x $y $w $h"
normal_shot=$shot

# The caption's buttons in the last shot.
caption_buttons() { e2e_caption_buttons "$shot" "$x" "$y" "$w" 24; }

# system_menu_item <n>: opens the system menu with Alt+Space (under mutter
# with a click on the caption's icon) and clicks its
# n-th item (0 Restore, 1 Move, 2 Size, 3 Minimize, 4 Maximize, 5 Close,
# 6 About Wickmere...).
system_menu_item() {
    local before px py pw ph bg t b l r
    before=$(e2e_shot_settled before-menu)
    if [[ ${E2E_COMPOSITOR:-weston} == mutter ]]; then
        local il it ir ib
        read -r il it ir ib < <(e2e_bbox "$before" "40x24+$x+$y" eq:0,0,0)
        [[ -n ${ib:-} ]] || e2e_fail "no icon in the caption ($before)"
        e2e_click $(((il + ir) / 2)) $(((it + ib) / 2))
        park
    else
        e2e_key alt+space
    fi
    e2e_shot_changed system-menu "$before" "${E2E_SCREEN}+0+0" >/dev/null
    local menu_shot
    menu_shot=$(e2e_shot_settled system-menu)
    read -r px py pw ph < <(e2e_wl_changed "$menu_shot" "$before")
    [[ -n ${ph:-} ]] || e2e_fail "no system menu"
    bg=$(e2e_common_color "$menu_shot" "${pw}x${ph}+${px}+${py}")
    mapfile -t items < <(e2e_bands "$menu_shot" "$((pw - 8))x$((ph - 4))+$((px + 4))+$((py + 2))" "ne:$bg" 5)
    ((${#items[@]} == 7)) || e2e_fail "the system menu shows ${#items[@]} items, expected 7 ($menu_shot)"
    read -r t b l r <<<"${items[$1]}"
    e2e_click $((l + 10)) $(((t + b) / 2))
}

maximised() {
    park
    expect_rect "$1" "maximised by $2" "0 0 $sw $sh"
}

# restored <name> <how> [--first-key]: the dialog is back at its normal
# rectangle and looks as it did; after the first key the view has drawn the
# focus node's dotted rectangle, and what the dialog looks like then is
# what it looks like from there on.
restored() {
    park
    expect_rect "$1" "restored by $2" "$normal"
    if [[ ${3:-} == --first-key ]]; then
        normal_shot=$shot
        return
    fi
    local n
    n=$(e2e_diff "$normal_shot" "$shot" "${w}x${h}+${x}+${y}")
    ((n == 0)) || e2e_fail "restored by $2, the dialog does not look as it did ($n pixels differ)"
}

e2e_step "a double-click on the caption maximises and restores"
e2e_move $((x + w / 2)) $((y + 10))
xdotool click --repeat 2 --delay 80 1 || e2e_fail "xdotool cannot double-click"
maximised max-double-click "a double-click on the caption"
e2e_move $((sw / 2)) 10
xdotool click --repeat 2 --delay 80 1 || e2e_fail "xdotool cannot double-click"
restored restore-double-click "a double-click on the caption"

e2e_step "the maximise button maximises and the restore button restores"
caption_buttons
e2e_click_button 1
maximised max-button "the maximise button"
caption_buttons
e2e_click_button 1
restored restore-button "the restore button"

e2e_step "the system menu maximises and restores"
system_menu_item 4
maximised max-menu "the system menu's Maximize"
system_menu_item 0
restored restore-menu "the system menu's Restore"

e2e_step "a right click in the view opens the context menu at the pointer"
view_frame
px=$((fl + 60)) py=$((ft + 40))
e2e_click "$px" "$py" 3
menu_shot=$(e2e_shot_changed context-menu "$shot" "${E2E_SCREEN}+0+0")
read -r mx my mw mh < <(e2e_wl_changed "$menu_shot" "$shot")
[[ -n ${mh:-} ]] || e2e_fail "no context menu"
((mx == px && my == py)) || e2e_fail "the context menu opened at $mx,$my; the pointer was at $px,$py"
e2e_key Escape
park
restored context-menu-closed "closing the context menu"

e2e_step "F1 opens the About box and Enter closes it"
e2e_key F1
about_shot=$(e2e_shot_changed about "$shot" "${E2E_SCREEN}+0+0")
read -r ax ay aw ah < <(e2e_wl_changed "$about_shot" "$shot")
[[ -n ${ah:-} ]] || e2e_fail "no About box"
n=$(e2e_count "$about_shot" "${aw}x${ah}+${ax}+${ay}" "r < 80 && g < 80 && b < 80")
((n > 100)) || e2e_fail "the About box shows almost nothing ($n dark pixels)"
e2e_key Return
restored about-closed "closing the About box" --first-key

e2e_step "the system menu's last item opens the About box too"
system_menu_item 6
e2e_shot_changed about-from-menu "$shot" "${E2E_SCREEN}+0+0" >/dev/null
e2e_key Return
restored about-closed-again "closing the About box"

e2e_step "F2 opens the node-text dialog and Escape closes it"
e2e_key F2
e2e_shot_changed node-text "$shot" "${E2E_SCREEN}+0+0" >/dev/null
e2e_key Escape
restored node-text-closed "closing the node-text dialog"

e2e_step "Alt+F4 ends the program with exit status 0"
e2e_key alt+F4
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
if grep -qi 'protocol error\|wl_display' "$E2E_OUT/program.log"; then
    e2e_fail "the program reports a Wayland error: $(grep -i 'protocol error\|wl_display' "$E2E_OUT/program.log" | head -n 2)"
fi
