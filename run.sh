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
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF \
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
# Red marks failures, and also two notices that are not: an object's destruction ("CSprite2D
# Destruct") and a resource handle's release ("ZoroMusic_Release").
errors=$(grep -o '<FONT color="RED">[^<]*</FONT>' "$log" | sed -e 's/<[^>]*>//g' |
    grep -v -E '^(C[A-Za-z0-9]+ Destruct( \[.*\])?|Zoro[A-Za-z0-9]+_Release)$' | iconv -f CP932 -t UTF-8 -c || true)
# The log writes text as HTML entities; show it as the game wrote it.
errors=$(printf '%s' "$errors" | sed -e 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&amp;/\&/g')
if [ -n "$errors" ]; then
    echo "run.sh: the game logged errors in $TESSALY_HEADLESS_FRAMES headless frames:" >&2
    echo "$errors" >&2
    exit 1
fi
echo "run.sh: $TESSALY_HEADLESS_FRAMES headless frames, no error in the log"
