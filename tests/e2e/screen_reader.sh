# Wickmere as a screen reader meets it: a real assistive-technology client
# (pyatspi) on the AT-SPI bus finds the program, reads the tree's first-level
# names, and closes and opens a node through the action interface, seeing
# the number of items change. Then real key presses move the focus node, whose
# moves the client hears as focus events with the items' names; Shift+F10
# opens the context menu, whose rows it reads with the one greyed; "i" and
# Enter choose Insert Child, and the label typed into the dialog comes back
# as the name of a new item below the focus node, for labels typed in
# English, Greek and Chinese. The script runs in a D-Bus
# session of its own, which ends with it.
if [[ -z ${WICKMERE_E2E_DBUS:-} ]]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "[screen_reader] dbus-run-session missing (tools/deps.sh installs dbus)" >&2; exit 1; }
    export WICKMERE_E2E_DBUS=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || e2e_fail "python3-pyatspi missing (tools/deps.sh installs it)"
mkdir -p -m 700 "$E2E_TMP/runtime" "$E2E_TMP/cache" "$E2E_TMP/config"
export XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CACHE_HOME=$E2E_TMP/cache XDG_CONFIG_HOME=$E2E_TMP/config
e2e_start_xvfb

e2e_step "the accessibility bus answers"
# Asking for its address starts the bus through D-Bus activation.
bus_address() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
e2e_wait_for "the AT-SPI bus" bus_address

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_program "$E2E_BUILD/app/wickmere"
e2e_wait_window '^CBranchPane$' >/dev/null

e2e_step "a screen reader reads the tree, opens and closes a node, follows the keyboard's focus and reads the context menu"
# Each of the client's waits is bounded; the timeout guards against a call
# into the bus that never returns.
timeout -k 5 240 /usr/bin/python3 "$E2E_SRC/tests/e2e/screen_reader_client.py" "$E2E_SRC" \
    </dev/null >"$E2E_OUT/client.log" 2>&1 ||
    { cat "$E2E_OUT/client.log" >&2; e2e_fail "the screen reader's steps failed"; }
cat "$E2E_OUT/client.log" >&2
