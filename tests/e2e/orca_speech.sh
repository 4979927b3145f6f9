# What a blind user hears: Orca itself, the GNOME screen reader, runs beside
# Wickmere and reads it while real key presses move through the tree, open
# and close a node, insert a child through the context menu and the
# node-text dialog, open the About box from the system menu and a colour
# dialog from the context menu. What Orca speaks is read from its debug
# output (speech goes to speech-dispatcher's dummy module, so no sound card
# is needed) and checked step by step against a table in
# orca_speech_client.py. The script runs in a D-Bus session of its own,
# which ends with it, and ends Orca, speech-dispatcher, the program and the
# X server it started.
#
# Orca refuses to start while another Orca of the same user runs, so runs of
# this test (from other build folders, say) take turns through a lock, for
# at most four minutes.
if [[ -z ${WICKMERE_E2E_DBUS:-} ]]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "[orca_speech] dbus-run-session missing (tools/deps.sh installs dbus)" >&2; exit 1; }
    export WICKMERE_E2E_DBUS=1
    exec flock --wait 240 "${TMPDIR:-/tmp}/wickmere-orca-e2e-$(id -u).lock" dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_begin "$@"
for tool in orca speech-dispatcher; do
    command -v "$tool" >/dev/null 2>&1 || e2e_fail "missing tool: $tool (tools/deps.sh installs orca and speech-dispatcher)"
done
[[ -x /usr/lib/speech-dispatcher-modules/sd_dummy ]] || e2e_fail "speech-dispatcher's dummy module missing"
mkdir -p -m 700 "$E2E_TMP/runtime" "$E2E_TMP/cache" "$E2E_TMP/config" "$E2E_TMP/data" "$E2E_TMP/speechd" "$E2E_TMP/orca"
export HOME=$E2E_TMP XDG_RUNTIME_DIR=$E2E_TMP/runtime XDG_CACHE_HOME=$E2E_TMP/cache
export XDG_CONFIG_HOME=$E2E_TMP/config XDG_DATA_HOME=$E2E_TMP/data
e2e_start_xvfb

e2e_step "the accessibility bus answers"
bus_address() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; }
e2e_wait_for "the AT-SPI bus" bus_address

e2e_step "speech-dispatcher with its dummy output module, then Orca"
# libao falls back to a silent output where there is no sound card, where
# pulse and alsa fail and take the module down with them.
cat >"$E2E_TMP/speechd/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "libao"
CONF
socket=$E2E_TMP/runtime/speechd.sock
speech-dispatcher --run-single --timeout 0 --config-dir "$E2E_TMP/speechd" --log-dir "$E2E_OUT" \
    --socket-path "$socket" --pid-file "$E2E_TMP/speechd/pid" >"$E2E_OUT/speechd.log" 2>&1 &
E2E_PIDS+=("$!")
speechd_ready() { [[ -S $socket ]]; }
e2e_wait_for "speech-dispatcher's socket" speechd_ready
export SPEECHD_ADDRESS=unix_socket:$socket

# An Orca started otherwise (by an older copy of this test, say) is waited
# for, within the usual bound times four.
no_other_orca() { ! pgrep -x -u "$(id -u)" orca >/dev/null; }
E2E_TIMEOUT=$((E2E_TIMEOUT * 4)) e2e_wait_for "another Orca of this user to end" no_other_orca

# Orca writes its debug output to a file in blocks, but line by line to a
# terminal: it runs in one that script(1) makes, which copies every line to
# the file at once.
debug=$E2E_OUT/orca-debug.txt
script --quiet --flush --return --command "exec orca --user-prefs '$E2E_TMP/orca' --debug-file /dev/tty" /dev/null \
    </dev/null >"$debug" 2>&1 &
script_pid=$!
E2E_PIDS+=("$script_pid")
orca_started() { orca_pid=$(pgrep -P "$script_pid" | head -n 1); [[ -n $orca_pid ]]; }
e2e_wait_for "Orca to start" orca_started
E2E_PIDS+=("$orca_pid")
orca_ready() {
    kill -0 "$orca_pid" 2>/dev/null || e2e_fail "Orca ended at start: $(tail -n 3 "$debug" | tr '\n' ' ')"
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$debug" 2>/dev/null
}
e2e_wait_for "Orca to say it is on" orca_ready

e2e_step "Wickmere, read by Orca"
# As a desktop with a screen reader on does: the bus says accessibility is
# wanted, which programs look at as they start.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    e2e_fail "cannot turn accessibility on on the bus"
# And the program is told so too, so that it does not depend on how soon it
# reads the bus's answer.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_program "$E2E_BUILD/app/wickmere"
# The client waits for the main dialog, presses the keys and reads the
# speech; each of its waits is bounded, and so is the whole.
timeout -k 5 240 /usr/bin/python3 "$E2E_SRC/tests/e2e/orca_speech_client.py" "$debug" \
    </dev/null >"$E2E_OUT/client.log" 2>&1 ||
    { cat "$E2E_OUT/client.log" >&2; e2e_log "Orca's debug output ends:"; tail -n 15 "$debug" | cut -c1-200 >&2
      e2e_fail "Orca did not say what it should"; }
cat "$E2E_OUT/client.log" >&2
