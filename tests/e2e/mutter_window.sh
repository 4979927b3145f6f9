# The checks of wayland_window.sh under GNOME's compositor, mutter, nested
# in Xvfb, in a D-Bus session of its own, which ends with the script.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_own_bus "$@"
E2E_COMPOSITOR=mutter
E2E_NAME=mutter_window
source "$(dirname "${BASH_SOURCE[0]}")/wayland_window.sh"
