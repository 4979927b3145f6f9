#!/usr/bin/env bash
# Installs what is missing, builds, and starts Wickmere from the folder that
# holds its WAV files (the menu plays them by plain file name). Without a
# display the program says so and writes a screenshot instead.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/deps.sh
bash tools/build.sh
build="$root/${WICKMERE_BUILD_DIR:-build}"
cd "$root/resources/sounds"
exec "$build/app/wickmere" "$@"
