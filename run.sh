#!/usr/bin/env bash
# Builds the release configuration, makes the sample resources and starts the game.
#
# TESSALY_HEADLESS_FRAMES=N (set by CI and tests, not by players) runs the same build headless for
# N frames instead of opening a window, and fails when the game cannot start or writes an error
# (red) line to its log: CI takes the player's path through this one script, so the two cannot
# drift apart.
set -euo pipefail
cd "$(dirname "$0")"
# The compiler cache keys on paths relative to the checkout, so a clone in another folder reuses it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
./scripts/install-deps.sh
# The player's build neither builds the tests nor looks for their libraries.
# TESSALY_WERROR=ON (set by CI) makes the project's own warnings errors in this build too.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF \
    -DTESSALY_WERROR="${TESSALY_WERROR:-OFF}" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
cmake --build build/release

game=build/release/bin/tessaly
if [ -z "${TESSALY_HEADLESS_FRAMES:-}" ]; then
    exec "$game" "$@"
fi

log=build/release/bin/system_log.html
rm -f "$log"
export TESSALY_HEADLESS=1
status=0
"$game" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "run.sh: the game ended with status $status" >&2
    exit 1
fi
if [ ! -s "$log" ]; then
    echo "run.sh: the game wrote no log ($log): it did not start" >&2
    exit 1
fi
if ! errors=$(./scripts/log-errors.sh "$log"); then
    echo "run.sh: the game logged errors in $TESSALY_HEADLESS_FRAMES headless frames:" >&2
    echo "$errors" >&2
    exit 1
fi
echo "run.sh: $TESSALY_HEADLESS_FRAMES headless frames, no error in the log"
