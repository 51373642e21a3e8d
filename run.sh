#!/usr/bin/env bash
# Builds the release configuration, makes the sample resources and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
# The compiler cache keys on paths relative to the checkout, so a clone in another folder reuses it.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALY_TESTS=OFF
cmake --build build/release
exec build/release/bin/tessaly "$@"
