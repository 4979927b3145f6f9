# The checks of wayland_window.sh under GNOME's compositor, mutter, nested
# in Xvfb, in a D-Bus session of its own, which ends with the script.
if [[ -z ${WICKMERE_E2E_DBUS:-} ]]; then
    command -v dbus-run-session >/dev/null 2>&1 || { echo "[mutter_window] dbus-run-session missing (tools/deps.sh installs dbus)" >&2; exit 1; }
    export WICKMERE_E2E_DBUS=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi
E2E_COMPOSITOR=mutter
E2E_NAME=mutter_window
source "$(dirname "${BASH_SOURCE[0]}")/wayland_window.sh"
