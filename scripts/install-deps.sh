#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Oravine need.
# Idempotent, and quiet when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake pkg-config git
    libsdl2-dev libgl-dev libfreetype-dev libpng-dev libvorbis-dev libluajit-5.1-dev
    libgtest-dev libbenchmark-dev libfftw3-dev
    xvfb xdotool x11-utils imagemagick sox
    fonts-liberation2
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
