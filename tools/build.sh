#!/usr/bin/env bash
# Configures and builds into ${WICKMERE_BUILD_DIR:-build}.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WICKMERE_BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja ${WICKMERE_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
