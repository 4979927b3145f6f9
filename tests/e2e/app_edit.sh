# Wickmere as an editor uses it: a right click on a node opens the context
# menu in its own colours, with the node's label as its header; hovering
# highlights an item; "Insert Child", a typed text and Enter add the node as
# the first child; "Toggle Connecting Lines" takes the connectors away and a
# second use brings them back; Alt+F4, through the window manager, ends the
# program with exit status 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"

menu_background=253,249,249
menu_text=70,36,36
menu_disabled=172,96,96
menu_highlight=244,234,234
connector=128,128,128

e2e_start_wickmere --wm
e2e_shot_view "$win" opened dialog
s0=$view_shot
mapfile -t bands0 < <(e2e_bands "$s0" "$inside" text)
((${#bands0[@]} >= 4)) || e2e_fail "only ${#bands0[@]} lines of text in the view"

# Opens the context menu with a right click at x,y and reads it: sets popup,
# menu_shot, px py pw ph (the popup's rectangle) and items ("top bottom left
# right" of each row's text, top to bottom; separators are left out).
open_menu() {
    local before
    before=$(e2e_windows)
    e2e_click "$1" "$2" 3
    popup=$(e2e_wait_new_window "$before")
    read -r px py pw ph < <(e2e_geometry "$popup")
    menu_shot=$(e2e_shot_settled "$3")
    mapfile -t items < <(e2e_bands "$menu_shot" "$((pw - 4))x$((ph - 4))+$((px + 2))+$((py + 2))" "ne:$menu_background" 5)
}

# Clicks the menu row at an index of items and waits for the menu to close.
choose() {
    local t b l r
    read -r t b l r < <(printf '%s\n' "${items[$1]}")
    e2e_click $((l + 10)) $(((t + b) / 2))
    e2e_wait_for "the context menu to close" e2e_window_gone "$popup"
}

# The crop of one band (a line of text) across the whole inside of the view.
band_crop() {
    local t b
    read -r t b _ < <(printf '%s\n' "$2")
    e2e_crop "$1" "${iw}x$((b - t + 1))+$((fl + 1))+$t" "$3"
}

e2e_step "a right click on a node opens the context menu in its colours"
read -r t1 b1 l1 r1 < <(printf '%s\n' "${bands0[0]}")
open_menu $((l1 + 10)) $(((t1 + b1) / 2)) menu
popup_area="${pw}x${ph}+${px}+${py}"
((px >= l1 && px <= l1 + 12 && py >= t1 && py <= b1 + 2)) ||
    e2e_fail "the menu opened at $px,$py, not at the cursor ($((l1 + 10)),$(((t1 + b1) / 2)))"
n=$(e2e_count "$menu_shot" "$popup_area" "eq:$menu_background")
((n * 2 > pw * ph)) || e2e_fail "the menu's background RGB($menu_background) covers only $n of $((pw * ph)) pixels"
# Smoothed text lies between its colour and the background, so the test
# is on the tint: the enabled items' dark red-brown RGB($menu_text), the
# disabled rows' lighter and redder RGB($menu_disabled).
enabled_text="r < 130 && r - b >= 15 && r - b <= 40"
disabled_text="r - b >= 45"
n=$(e2e_count "$menu_shot" "$popup_area" "$enabled_text")
((n > 300)) || e2e_fail "little item text in RGB($menu_text) in the menu ($n pixels)"
# Header, five node commands, two for the lines, three for the view, sound.
((${#items[@]} == 12)) || e2e_fail "the menu has ${#items[@]} rows, expected the header and eleven items"
read -r ht hb hl hr < <(printf '%s\n' "${items[0]}")
n=$(e2e_count "$menu_shot" "$((hr - hl + 1))x$((hb - ht + 1))+$hl+$ht" "$disabled_text")
((n > 20)) || e2e_fail "the header row is not drawn in the disabled colour RGB($menu_disabled)"

e2e_step "hovering an item highlights it"
read -r it ib il _ < <(printf '%s\n' "${items[1]}")
e2e_move $((il + 10)) $(((it + ib) / 2))
hover=$(e2e_shot_changed hover "$menu_shot" "$popup_area")
n=$(e2e_count "$hover" "$((pw - 4))x$((ib - it + 7))+$((px + 2))+$((it - 3))" "eq:$menu_highlight")
((n > 100)) || e2e_fail "the hovered item is not filled with RGB($menu_highlight)"

e2e_step "\"Insert Child\", a text and Enter add the node as the first child"
choose 1
dialog=$(e2e_wait_window '^Enter Node Text$')
empty=$(e2e_shot_settled text-dialog)
e2e_type "Zebra finch"
typed=$(e2e_shot_changed typed "$empty" "$(e2e_geometry_im "$dialog")")
e2e_key Return
e2e_wait_window_gone '^Enter Node Text$'
s1=$(e2e_shot_changed inserted "$typed" "$inside")
mapfile -t bands1 < <(e2e_bands "$s1" "$inside" text)
read -r _ _ l2 r2 < <(printf '%s\n' "${bands0[1]}")
read -r _ _ nl nr < <(printf '%s\n' "${bands1[1]}")
# Glyphs differ in their side bearings by a pixel or two; levels of the
# tree are a whole indent apart.
((nl >= l2 - 3 && nl <= l2 + 3)) || e2e_fail "the new label starts at x=$nl, its sibling's at x=$l2: not a child of the first node"
((nr - nl > 30 && nr - nl < r2 - l2 - 40)) || e2e_fail "the second line of the view ($nl..$nr) is not the short new label"
# The old second line is now the third.
band_crop "$s0" "${bands0[1]}" "$E2E_TMP/old.png"
band_crop "$s1" "${bands1[2]}" "$E2E_TMP/new.png"
n=$(e2e_diff "$E2E_TMP/old.png" "$E2E_TMP/new.png" 2>/dev/null)
((n == 0)) || e2e_fail "the first child before the insertion is not the second one after it ($n pixels differ)"
# The focus cue, dots drawn around the focus node, leaves the first line for
# the new node; the first label itself stays where and as it was.
[[ ${bands1[0]} == "${bands0[0]}" ]] || e2e_fail "the first line moved on insertion (${bands0[0]} before, ${bands1[0]} after)"
n=$(e2e_diff "$s0" "$s1" "$((r1 - l1 + 1))x$((b1 - t1 + 1))+$l1+$t1")
((n == 0)) || e2e_fail "the first line changed on insertion ($n pixels differ)"

e2e_step "\"Toggle Connecting Lines\" removes the connectors and brings them back"
n=$(e2e_count "$s1" "$inside" "eq:$connector")
((n > 200)) || e2e_fail "only $n connector pixels RGB($connector) in the view"
text1=$(e2e_count "$s1" "$inside" text)
read -r t1 b1 l1 _ < <(printf '%s\n' "${bands1[0]}")
open_menu $((l1 + 10)) $(((t1 + b1) / 2)) menu-lines
((${#items[@]} == 12)) || e2e_fail "the menu has ${#items[@]} rows, expected twelve"
choose 6
s2=$(e2e_shot_changed no-lines "$menu_shot" "$inside")
n=$(e2e_count "$s2" "$inside" "eq:$connector")
((n == 0)) || e2e_fail "$n connector pixels are left after \"Toggle Connecting Lines\""
n=$(e2e_count "$s2" "$inside" text)
((n == text1)) || e2e_fail "the labels changed with the lines ($text1 label pixels before, $n after)"
open_menu $((l1 + 10)) $(((t1 + b1) / 2)) menu-lines-again
choose 6
s3=$(e2e_shot_changed lines-again "$menu_shot" "$inside")
n=$(e2e_diff "$s1" "$s3" "$inside")
((n == 0)) || e2e_fail "a second \"Toggle Connecting Lines\" did not bring back the same view ($n pixels differ)"

e2e_step "Alt+F4 closes the dialog and the program ends with exit status 0"
e2e_key alt+F4
e2e_wait_exit
((E2E_EXIT_STATUS == 0)) || e2e_fail "the program ended with status $E2E_EXIT_STATUS"
