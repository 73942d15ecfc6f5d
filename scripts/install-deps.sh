#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Oravine need.
# Idempotent, and quiet when everything is already there.
set -euo pipefail

# Installs run with --no-install-recommends, so every package that is needed at run time is named
# here, also where another package only recommends it.
packages=(
    # Building: compilers, CMake, and the libraries the program links.
    build-essential cmake pkg-config git
    libsdl2-dev libgl-dev libfreetype-dev libpng-dev libvorbis-dev libluajit-5.1-dev
    # Tests and benchmarks: GoogleTest, Google Benchmark, FFTW as the benchmarks' reference.
    libgtest-dev libbenchmark-dev libfftw3-dev
    # Running the window: Mesa's OpenGL drivers (llvmpipe where there is no GPU) and the widget
    # font, which the build copies into data/.
    libgl1-mesa-dri fonts-liberation2
    # SDL's message boxes on X11 draw with the server's core fonts: xfonts-base holds them
    # (xserver-common only recommends it).
    xfonts-base
    # End-to-end tests: a private X server with its keyboard maps, xdpyinfo and xwininfo,
    # xdotool for input, ImageMagick for screenshots, sox for sound, Xlib headers for the
    # close-request helper the tests compile.
    xvfb xkb-data x11-xkb-utils x11-utils xdotool imagemagick sox libx11-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
