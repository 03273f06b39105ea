#!/usr/bin/env bash
# Installs the Debian 12 packages that building and running the program need; with --test also
# the tools of the tests, benchmarks and packaging checks; with --fuzz the clang compiler and
# its sanitizer runtimes for the libFuzzer targets (fuzz/run_fuzzers.sh asks for it); with
# --windows the MinGW-w64 cross compiler, the tools that build the libraries from Debian's
# sources (scripts/windows_deps.sh) and Wine with Xvfb to run what comes out.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

# Building and running the program (fonts-dejavu-core: the fonts embedded at build time, and
# the machine's copies the program draws with; libasound2-dev: it quiets ALSA's messages;
# libwayland-dev and wayland-protocols: the Wayland window's own protocol code).
PACKAGES=(
  g++ cmake make pkg-config
  libsdl2-dev libsdl2-ttf-dev libx11-dev libx11-xcb-dev libxext-dev libxrender-dev
  libopenmpt-dev libmpg123-dev libkissfft-dev
  libpng-dev libjpeg62-turbo-dev libgif-dev libsystemd-dev
  libasound2-dev fonts-dejavu-core
  libwayland-dev wayland-protocols
)
# Tests, benchmarks, the Debian package and its checks. clang-format and clang-tidy check the
# code's layout and findings; no test compiles with clang. sway (headless) and grim run the
# Wayland window tests, whose keyboard is a client of ours that compiles the US keymap
# (libxkbcommon-dev, xkb-data); weston runs them too, on its X11 backend in an Xvfb, driven by
# xdotool and photographed with ImageMagick's import.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libxfixes-dev libturbojpeg0-dev
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils openbox fluxbox icewm xfwm4 dbus-daemon dbus-bin playerctl libglib2.0-bin imagemagick
  openmpt123 mpg123 lame python3 python3-numpy python3-pil libjpeg-turbo-progs
  dpkg-dev build-essential debhelper gdb file git lintian desktop-file-utils appstream
  clang-format clang-tidy
  pulseaudio pulseaudio-utils
  sway grim libxkbcommon-dev xkb-data weston
)
# The libFuzzer targets: built with clang, linked with its fuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# Cross-building for Windows: the compiler (posix threads), dpkg-source for `apt-get source`,
# nasm for libjpeg-turbo's SIMD code, the DejaVu face the probe embeds, GoogleTest's sources
# (built for the Windows tests), Wine and Xvfb to run it; git and python3 pack the release zip
# and its source archive (scripts/windows_release.sh).
WINDOWS_PACKAGES=(
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake make ninja-build pkg-config nasm dpkg-dev xz-utils bzip2 git python3
  fonts-dejavu-core googletest wine wine64 xvfb xauth
)
case "${1:-}" in
  --test) PACKAGES+=("${TEST_PACKAGES[@]}") ;;
  --fuzz) PACKAGES+=("${FUZZ_PACKAGES[@]}") ;;
  --windows) PACKAGES=("${WINDOWS_PACKAGES[@]}") ;;
  "") ;;
  *) echo "usage: setup.sh [--test | --fuzz | --windows]" >&2; exit 2 ;;
esac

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
$SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}" >/dev/null
