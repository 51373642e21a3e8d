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
    # Another install on the machine (an unattended upgrade, a second checkout's script) holds
    # apt's locks for a while: wait for it rather than fail at once. apt waits for the dpkg lock
    # itself; a run that still fails on a lock (the lists lock, say) is tried again.
    apt_get() {
        local attempt log
        log=$(mktemp)
        for attempt in 1 2 3 4 5 6 7 8 9 10; do
            if apt-get -o DPkg::Lock::Timeout=300 "$@" 2>"$log"; then
                cat "$log" >&2
                rm -f "$log"
                return 0
            fi
            cat "$log" >&2
            grep -q "Could not get lock\|Unable to acquire\|Unable to lock" "$log" || break
            echo "install-deps: apt is busy with another install; trying again in 30 s" >&2
            sleep 30
        done
        rm -f "$log"
        return 1
    }
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
