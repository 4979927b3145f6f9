#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package
# ${WICKMERE_BUILD_DIR:-build}/wickmere_VERSION_ARCH.deb, which installs to /usr:
#   bash tools/package.sh && sudo apt install ./build/wickmere_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
bash tools/build.sh
build=${WICKMERE_BUILD_DIR:-build}
# One package in the folder, so that the glob above names one file.
rm -f "$build"/wickmere_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$build" -G DEB >/dev/null
ls "$build"/wickmere_*.deb
