#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running the program need; with --test also
# the tools of the tests, benchmarks and packaging checks.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

# Building and running the program (fonts-dejavu-core: the fonts embedded at build time).
PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libx11-dev libx11-xcb-dev libxext-dev
  libopenmpt-dev libmpg123-dev libkissfft-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev
  fonts-dejavu-core
)
# Tests, benchmarks, the Debian package and its checks.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libxfixes-dev libturbojpeg0-dev
  xvfb xauth xdotool x11-utils x11-apps openbox fluxbox icewm xfwm4 dbus-daemon imagemagick
  openmpt123 mpg123 lame python3 python3-numpy python3-pil libjpeg-turbo-progs
  dpkg-dev build-essential debhelper gdb file lintian desktop-file-utils appstream
  clang libclang-rt-14-dev clang-format clang-tidy
  pulseaudio pulseaudio-utils
)
if [ "${1:-}" = "--test" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
fi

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
