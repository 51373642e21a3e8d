#!/usr/bin/env bash
# Builds the measuring configuration (release, with the probe and the benchmarks) and measures the
# game: start-up and resident memory, the idle CPU share of a still title, and the field frame.
#
#   scripts/probe.sh [--rounds N] [--quick] [BUILD_DIR...]
#
# With no folder it measures build/probe, configuring and building it first. With several it
# measures each of them by turns, round after round, so that the load of a shared machine falls
# on every contender alike; compare the best figure of each. A window is measured under Xvfb when
# there is no display and Xvfb is installed (the Debian package xvfb), otherwise only headless.
# --quick shortens the idle runs to 4 s and skips the field benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

rounds=3
idle_seconds=10
bench=1
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --quick) idle_seconds=4; bench=0; shift ;;
    *) builds+=("$1"); shift ;;
    esac
done

if [ ${#builds[@]} -eq 0 ]; then
    cmake -S . -B build/probe -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_BENCH=ON >/dev/null
    cmake --build build/probe --target game-probe field_bench tessaly
    builds=(build/probe)
fi

# A window needs a display: the real one, or a virtual one started here for the run.
window=0
xvfb_pid=""
if [ -n "${DISPLAY:-}" ]; then
    window=1
elif command -v Xvfb >/dev/null; then
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export DISPLAY="$display"
    sleep 1
    window=1
else
    echo "probe.sh: no display and no Xvfb (apt-get install xvfb): measuring headless only" >&2
fi

probe() { # build, then the probe's arguments
    local build="$1"
    shift
    printf '%-28s ' "$build"
    # The idle figures want no sound device: SDL's dummy one keeps the mixer's cost in them alike
    # on every machine.
    SDL_AUDIODRIVER=dummy "$build/bin/game-probe" "$@" 2>/dev/null | tail -n 1 || echo "(failed)"
}

probe_as_played() { # the same with the machine's own sound, as a player starts the game
    local build="$1"
    shift
    printf '%-28s ' "$build"
    "$build/bin/game-probe" "$@" 2>/dev/null | tail -n 1 || echo "(failed)"
}

for round in $(seq 1 "$rounds"); do
    echo "== round $round of $rounds"
    for build in "${builds[@]}"; do probe "$build" start; done
    for build in "${builds[@]}"; do probe "$build" idle --scene 1 --seconds "$idle_seconds"; done
    if [ "$window" -eq 1 ]; then
        for build in "${builds[@]}"; do probe_as_played "$build" start --window; done
        for build in "${builds[@]}"; do probe "$build" idle --scene 1 --seconds "$idle_seconds" --window; done
    fi
    if [ "$bench" -eq 1 ]; then
        for build in "${builds[@]}"; do
            printf '%-28s ' "$build"
            "$build/bin/field_bench" --benchmark_min_time=2 2>/dev/null | grep -E '^FieldFrame' | tr -s ' ' | head -n 1
        done
    fi
done
