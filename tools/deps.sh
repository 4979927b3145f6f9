#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need,
# when any is missing. Works as root or through sudo.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang pkg-config
  qt6-base-dev qt6-multimedia-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji
  xvfb xdotool jwm x11-utils imagemagick
  dbus at-spi2-core python3-pyatspi
  orca speech-dispatcher procps
  weston mutter libgl1-mesa-dri qt6-wayland python3
  desktop-file-utils dpkg-dev file lintian man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
