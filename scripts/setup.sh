#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libx11-dev libxext-dev libxfixes-dev
  libopenmpt-dev libmpg123-dev libkissfft-dev
  libpng-dev libjpeg62-turbo-dev libturbojpeg0-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth xdotool x11-utils x11-apps openbox imagemagick
  openmpt123 mpg123 lame python3 python3-numpy python3-pil libjpeg-turbo-progs
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
