#!/usr/bin/env bash
# Installs, only when missing, every Debian package the project needs to build, test and run.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config clang-format
    libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev
    libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
    libvorbis-dev libmpg123-dev libfluidsynth-dev timgm6mb-soundfont fluid-soundfont-gm
    libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev
    libcairo2-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
